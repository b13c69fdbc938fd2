/*
 * Checks the container used for encrypted exports: 8 bytes of magic, a 16-byte salt, a 12-byte
 * nonce, a 16-byte GCM tag, then ciphertext as long as the plaintext, so a container is 52 bytes
 * longer than what it seals. DeriveArgon2idKey turns password and salt into the key. EncryptAES
 * draws a fresh salt and nonce, and DecryptArgon2AesGcm throws CryptographicError for short,
 * changed or wrongly keyed containers. Known vectors pin the layout, bit flips on each byte show
 * that tampering is caught, and an external Python oracle checks the format in both directions.
 */
#include "exchange/passwords/encrypted_container.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "core/program_state.h"
#include "platform/crypto/aes_gcm.h"
#include "support/test_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Copy(const Platform::SecureBytes& bytes) { return Bytes(bytes.data(), bytes.data() + bytes.size()); }

struct KnownContainer {
    std::string password;
    Bytes salt, nonce, plaintext, container;
};

// Each record of container_vectors.txt holds five hex fields in order: the password's text, salt,
// nonce, plaintext and the whole container.
std::vector<KnownContainer> KnownContainers() {
    std::vector<KnownContainer> known;
    for (const auto& f : TestData::ReadFields("container_vectors.txt")) {
        known.push_back({TestData::TextFromHex(f.at(0)), TestData::FromHex(f.at(1)), TestData::FromHex(f.at(2)),
                         TestData::FromHex(f.at(3)), TestData::FromHex(f.at(4))});
    }
    return known;
}

class EncryptedContainer : public ::testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }
};

TEST_F(EncryptedContainer, OpensKnownContainersAndSealsThemByteForByte) {
    for (const KnownContainer& k : KnownContainers()) {
        EXPECT_EQ(Copy(Program::DecryptArgon2AesGcm(k.container, k.password)), k.plaintext);

        // Sealing with the same salt and nonce must give the same bytes: the layout is fixed.
        const Platform::SecureBytes key = Program::DeriveArgon2idKey(k.password, k.salt);
        Bytes ciphertext(k.plaintext.size());
        Bytes tag(16);
        // The magic passed here is the program's constant, not the container's first bytes; the
        // test further down shows that a container with other leading bytes still opens.
        Platform::AesGcmSeal(key, k.nonce, Program::encryptedFileMagic, k.plaintext, ciphertext, tag);
        // Assembled in the fixed order magic, salt, nonce, tag, ciphertext.
        Bytes expected = ToBytes("TVRARG02");
        for (const Bytes* part : std::initializer_list<const Bytes*>{&k.salt, &k.nonce, &tag, &ciphertext}) {
            expected.insert(expected.end(), part->begin(), part->end());
        }
        EXPECT_EQ(expected, k.container);
    }
}

TEST_F(EncryptedContainer, TwoSealsDifferAndBothOpen) {
    const Bytes plaintext = ToBytes("Mnemonic Seed: zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo wrong");
    const Bytes first = Copy(Program::EncryptAES(plaintext, "a password"));
    const Bytes second = Copy(Program::EncryptAES(plaintext, "a password"));
    // 52 bytes of overhead; the salt sits at offsets 8 to 23 and the nonce at 24 to 35, the ranges
    // the two comparisons below slice out.
    ASSERT_EQ(first.size(), 52 + plaintext.size());
    EXPECT_TRUE(Program::HasEncryptedFileMagic(first));
    // New salt and new nonce each time.
    EXPECT_NE(Bytes(first.begin() + 8, first.begin() + 24), Bytes(second.begin() + 8, second.begin() + 24));
    EXPECT_NE(Bytes(first.begin() + 24, first.begin() + 36), Bytes(second.begin() + 24, second.begin() + 36));
    EXPECT_EQ(Copy(Program::DecryptArgon2AesGcm(first, "a password")), plaintext);
    EXPECT_EQ(Copy(Program::DecryptArgon2AesGcm(second, "a password")), plaintext);
}

TEST_F(EncryptedContainer, EmptyPlaintextMakesA52ByteContainer) {
    const Bytes container = Copy(Program::EncryptAES({}, "pw"));
    ASSERT_EQ(container.size(), 52u);
    EXPECT_TRUE(Program::DecryptArgon2AesGcm(container, "pw").empty());
}

TEST_F(EncryptedContainer, ShortInputIsRefusedBeforeAnyKeyDerivation) {
    const Bytes full = KnownContainers().front().container;
    // 51 is one byte short of the smallest container, 8 is the magic alone, and 0 is no input at
    // all.
    for (std::size_t size : {51u, 8u, 0u}) {
        const Bytes data(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        // An empty password would fail the derivation with an ArgumentError: the length test comes first.
        try {
            Program::DecryptArgon2AesGcm(data, "");
            ADD_FAILURE() << size << " bytes opened";
        } catch (const Program::CryptographicError& e) {
            EXPECT_STREQ(e.what(), "Encrypted file is truncated or invalid.") << size << " bytes";
        }
    }
}

TEST_F(EncryptedContainer, HasEncryptedFileMagicComparesTheFirstEightBytes) {
    const Bytes magic = ToBytes("TVRARG02");
    EXPECT_FALSE(Program::HasEncryptedFileMagic({}));
    EXPECT_FALSE(Program::HasEncryptedFileMagic(Bytes(magic.begin(), magic.end() - 1)));
    EXPECT_TRUE(Program::HasEncryptedFileMagic(magic));
    EXPECT_TRUE(Program::HasEncryptedFileMagic(KnownContainers().front().container));
    EXPECT_FALSE(Program::HasEncryptedFileMagic(ToBytes("tvrarg02")));
    for (std::size_t i = 0; i < magic.size(); ++i) {
        Bytes changed = magic;
        // XOR 0x20 changes every byte of the magic: it flips the case of each letter and turns the
        // digits '0' (0x30) and '2' (0x32) into 0x10 and 0x12.
        changed[i] ^= 0x20;
        EXPECT_FALSE(Program::HasEncryptedFileMagic(changed)) << "byte " << i;
    }
}

TEST_F(EncryptedContainer, ChangedMagicStillOpensBecauseTheProgramsOwnMagicIsAuthenticated) {
    const KnownContainer k = KnownContainers().front();
    Bytes changed = k.container;
    std::copy_n("XXXXXXXX", 8, changed.begin());
    EXPECT_FALSE(Program::HasEncryptedFileMagic(changed));
    EXPECT_EQ(Copy(Program::DecryptArgon2AesGcm(changed, k.password)), k.plaintext);
}

TEST_F(EncryptedContainer, WrongPasswordFails) {
    const KnownContainer k = KnownContainers().front();
    // A single trailing space is enough to change the key, so passwords are not trimmed.
    EXPECT_THROW(Program::DecryptArgon2AesGcm(k.container, k.password + " "), Program::CryptographicError);
}

TEST_F(EncryptedContainer, PasswordsAreHashedAsTypedWithoutNormalisation) {
    // With the same salt, the two spellings give different keys because their bytes differ, and a
    // container sealed under one refuses the other.
    const Bytes salt(16, 0x42);
    const std::string composed = "caf\xC3\xA9 cr\xC3\xA8me";      // é and è as single code points
    const std::string decomposed = "cafe\xCC\x81 cre\xCC\x80me";  // e followed by combining accents
    EXPECT_NE(Copy(Program::DeriveArgon2idKey(composed, salt)), Copy(Program::DeriveArgon2idKey(decomposed, salt)));

    const Bytes container = Copy(Program::EncryptAES(ToBytes("text"), composed));
    EXPECT_THROW(Program::DecryptArgon2AesGcm(container, decomposed), Program::CryptographicError);
}

TEST_F(EncryptedContainer, DeriveArgon2idKeyRefusesAnEmptyPasswordAndOtherSaltSizes) {
    // The salt must be exactly 16 bytes; a valid call gives a 32-byte key.
    EXPECT_THROW(Program::DeriveArgon2idKey("", Bytes(16)), Program::ArgumentError);
    EXPECT_THROW(Program::DeriveArgon2idKey("pw", Bytes(15)), Program::ArgumentError);
    EXPECT_THROW(Program::DeriveArgon2idKey("pw", Bytes(17)), Program::ArgumentError);
    EXPECT_EQ(Program::DeriveArgon2idKey("pw", Bytes(16)).size(), 32u);
}

// Every single-bit change after the magic must fail to open: one test per byte, so that ctest
// spreads the 8 key derivations of each byte over the cores.
class EncryptedContainerBitFlip : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override { Program::Initialize(); }
};

// Uses the last vector; each of the 8 bits of the byte chosen by the parameter is flipped on its
// own, in a fresh copy.
TEST_P(EncryptedContainerBitFlip, FailsToOpen) {
    const KnownContainer k = KnownContainers().back();
    for (int bit = 0; bit < 8; ++bit) {
        Bytes changed = k.container;
        changed[GetParam()] ^= static_cast<std::uint8_t>(1 << bit);
        EXPECT_THROW(Program::DecryptArgon2AesGcm(changed, k.password), Program::CryptographicError) << "bit " << bit;
    }
}

// Parameters run from 8 up to, but not including, the container's size, leaving out the magic,
// whose bytes can change without stopping the container from opening.
INSTANTIATE_TEST_SUITE_P(EveryByteAfterTheMagic, EncryptedContainerBitFlip,
                         ::testing::Range<std::size_t>(8, KnownContainers().back().container.size()));

// The independent implementation (Debian's python3-argon2 and python3-cryptography) on the other side.
class ContainerInterop : public EncryptedContainer {
protected:
    void SetUp() override {
        EncryptedContainer::SetUp();
        if (access("/usr/bin/python3", X_OK) != 0) {
            GTEST_SKIP() << "/usr/bin/python3 is missing, so the independent implementation cannot run";
        }
    }

    // Runs the oracle with hex arguments; returns its exit code and its output without the line end.
    static int RunOracle(const std::string& arguments, std::string& output) {
        const std::string command =
            "/usr/bin/python3 " + TestData::Path("../support/container_oracle.py") + " " + arguments;
        // The command runs through the shell, where hex arguments carry arbitrary bytes as plain
        // digits; -1 stands for a pipe that could not be opened or an oracle that did not exit
        // normally.
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        output.clear();
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        const int status = pclose(pipe);
        while (!output.empty() && output.back() == '\n') {
            output.pop_back();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// An empty plaintext is sent as "-", because an empty hex string would drop the argument from the
// shell command altogether.
std::string HexOrDash(const Bytes& bytes) { return bytes.empty() ? "-" : TestData::ToHex(bytes); }

TEST_F(ContainerInterop, IndependentImplementationOpensOurContainers) {
    // The password holds bytes outside ASCII, as a typed password can.
    const std::string password = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9D\x84\x9E pass";
    const Bytes plaintext = ToBytes("Date: today\r\nMnemonic Seed:\r\n 1. abandon ");
    const Bytes container = Copy(Program::EncryptAES(plaintext, password));
    std::string output;
    ASSERT_EQ(RunOracle("open " + TestData::ToHex(password) + " " + TestData::ToHex(container), output), 0);
    EXPECT_EQ(output, TestData::ToHex(plaintext));
    // And it refuses the same container under another password, so the check above means something.
    EXPECT_EQ(RunOracle("open " + TestData::ToHex(password + "x") + " " + TestData::ToHex(container), output), 1);
}

TEST_F(ContainerInterop, WeOpenContainersOfTheIndependentImplementation) {
    const std::string password = "another password \xE2\x9C\x93";
    const Bytes salt = TestData::FromHex("00112233445566778899aabbccddeeff");
    const Bytes nonce = TestData::FromHex("0f0e0d0c0b0a090807060504");
    // An empty and a non-empty plaintext, each sealed by the oracle under the fixed salt and
    // nonce, must both come back 52 bytes longer and open here.
    for (const Bytes& plaintext : {Bytes{}, ToBytes("abandon ability able about above absent")}) {
        std::string output;
        ASSERT_EQ(RunOracle("seal " + TestData::ToHex(password) + " " + TestData::ToHex(salt) + " " +
                                TestData::ToHex(nonce) + " " + HexOrDash(plaintext),
                            output),
                  0);
        const Bytes container = TestData::FromHex(output);
        ASSERT_EQ(container.size(), 52 + plaintext.size());
        EXPECT_TRUE(Program::HasEncryptedFileMagic(container));
        EXPECT_EQ(Copy(Program::DecryptArgon2AesGcm(container, password)), plaintext);
    }
}

}  // namespace
