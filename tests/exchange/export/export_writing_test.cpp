/*
 * Checks the plaintext and encrypted mnemonic exports from Program::WriteMnemonic against golden
 * files in the test-data exports folder. Each test loads a word list into Program's global state
 * with SetMnemonic, then writes through the ExportText fixture at the fixed instant kWritten and
 * compares the bytes it reads back. The fixture pins the time zone and gives every test its own
 * scratch folder, so the Date line and the paths can be reproduced. ExportContent flags choose the
 * sections, and the writer emits them in a fixed order: mnemonic, passphrase, BIP39 seed, BIP32
 * root key.
 */
#include "exchange/export/export_writing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "exchange/passwords/encrypted_container.h"
#include "support/scratch_folder.h"
#include "support/secure_values.h"

namespace {

using namespace std::chrono;

// Fixed sentences of 12, 18 and 24 words; SetMnemonic splits each one on white space.
const std::string kWords12 = "legal winner thank year wave sausage worth useful legal winner thank yellow";
const std::string kWords18 =
    "legal winner thank year wave sausage worth useful legal winner thank year wave sausage worth useful legal will";
const std::string kWords24 =
    "letter advice cage absurd amount doctor acoustic avoid letter advice cage absurd amount doctor acoustic "
    "avoid letter advice cage absurd amount doctor acoustic bless";

// Reads the golden file as raw bytes, so CR LF line ends and UTF-8 in notes are compared exactly.
std::string Golden(const std::string& name) {
    return ReadFileBytes(std::string(TAVROLIN_TEST_DATA_DIR) + "/exports/" + name);
}

// Replaces Program's global word list and sets wordCount to the number of words read, for example
// 12 for kWords12.
void SetMnemonic(const std::string& sentence) {
    std::istringstream words(sentence);
    // Cleared first so that words from an earlier case or test cannot remain after a shorter
    // sentence.
    Program::mnemonicWords.clear();
    for (std::string word; words >> word;) {
        Program::mnemonicWords.emplace_back(word);
    }
    Program::wordCount = static_cast<std::int32_t>(Program::mnemonicWords.size());
}

// Local time is taken from TZ; each test runs with a zone of its choosing.
class ScopedTimeZone {
public:
    // Saves any existing TZ so the destructor can put it back; tzset makes the C library read the
    // new zone immediately.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            previous_ = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Puts back the saved zone, or removes TZ if none was set, and rereads it, so later tests are
    // unaffected.
    ~ScopedTimeZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was unset, which tells the destructor to unset TZ rather than set it to an
    // empty value.
    std::optional<std::string> previous_;
};

// 04:05:06 UTC on 9 March 2024 is still 8 March, 23:05:06, five hours west of Greenwich.
const system_clock::time_point kWritten = sys_days{2024y / March / 9} + 4h + 5min + 6s;

class ExportText : public testing::Test {
protected:
    // Resets Program's global state before each test, so a passphrase or words from another test
    // do not leak in.
    void SetUp() override { Program::Initialize(); }

    // Always writes at kWritten, so the Date line depends only on the zone in force.
    std::string WriteTo(const Program::ExportTarget& target, const std::string& note,
                        const Program::ExportContent& content) {
        Program::WriteMnemonic(target, note, content, kWritten);
        return ReadFileBytes(target.path);
    }
    std::string Write(const std::string& name, const std::string& note, const Program::ExportContent& content) {
        return WriteTo(Program::ExportTarget::PlaintextFile(folder / name), note, content);
    }

    // EST5 has no daylight-saving rule, so local time is always exactly five hours behind UTC.
    ScopedTimeZone zone{"EST5"};
    ScratchFolder folder;
    // Flags in the order mnemonic, passphrase, BIP39 seed, BIP32 root key, as the mask test below
    // relies on.
    const Program::ExportContent mnemonicOnly{true, false, false, false};
};

TEST_F(ExportText, MnemonicAloneIsWrittenByteForByte) {
    struct Case {
        std::string words;
        std::string note;
        std::string golden;
    };
    const Case cases[] = {
        {kWords12, "", "mnemonic_12.txt"},
        {kWords18, "cold storage, copy 2", "mnemonic_18.txt"},
        // Words of eight letters ("acoustic") meet the four spaces directly; the note is UTF-8.
        {kWords24, "Z\u00fcrich safe \u2713", "mnemonic_24.txt"},
    };
    for (const Case& c : cases) {
        SetMnemonic(c.words);
        const std::string written = Write(c.golden, c.note, mnemonicOnly);
        EXPECT_EQ(written, Golden(c.golden)) << c.golden;
        // rfind at position 0 is a prefix test: "Date: " must be the very first bytes of the file.
        EXPECT_EQ(written.rfind("Date: ", 0), 0u) << "no byte-order mark";
        // 0600 means only the owner may read and write the export.
        EXPECT_EQ(FileMode(folder / c.golden), 0600u);
    }
    SetMnemonic(kWords24);
    const std::string text = Write("ten.txt", "", mnemonicOnly);
    // Counts CR LF pairs. Since this count equals the number of all '\n' characters, no line ends
    // with a bare LF.
    std::size_t lineEnds = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        ++lineEnds;
    }
    EXPECT_EQ(lineEnds, 10u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10) << "every line ends with CR LF";
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(ExportText, APassphraseIsWrittenExactlyAsStoredAndOnlyWhenSet) {
    SetMnemonic(kWords12);
    // Even with the passphrase flag set, an empty passphrase adds nothing to the output.
    Program::bip39Passphrase = "";
    EXPECT_EQ(Write("empty.txt", "", {true, true, false, false}), Golden("mnemonic_12.txt"))
        << "no Passphrase heading for an empty passphrase";

    // Leading and trailing spaces and the tab survive unchanged; the section is a heading, a blank
    // line, the value and a blank line, each line ending in CR LF.
    Program::bip39Passphrase = " Spaces kept\t ";
    EXPECT_EQ(Write("set.txt", "", {true, true, false, false}),
              Golden("mnemonic_12.txt") + "Passphrase\r\n\r\n Spaces kept\t \r\n\r\n");
    // A stored passphrase is left out when its flag is not chosen.
    EXPECT_EQ(Write("not-chosen.txt", "", mnemonicOnly), Golden("mnemonic_12.txt"));
}

TEST_F(ExportText, EveryCombinationOfSectionsKeepsTheirOrder) {
    // The sample holds all four sections; each combination is its header and the chosen ones.
    const std::string all = Golden("all_sections_24.txt");
    // Offsets of the four headings, with the sample's size as the end, so section i spans
    // starts[i] up to starts[i+1]. This needs the headings to appear in this order in the sample.
    const std::vector<std::size_t> starts = {all.find("Mnemonic Seed\r\n"), all.find("Passphrase\r\n"),
                                             all.find("BIP39 Seed\r\n"), all.find("BIP32 Root Key\r\n"),
                                             all.size()};
    const std::string header = all.substr(0, starts[0]);
    SetMnemonic(kWords24);
    Program::bip39Passphrase = "TREZOR";
    // Bit i of mask selects section i. For example, mask 5 sets bits 0 and 2, so the expected text
    // is the header, then the mnemonic, then the BIP39 seed. Mask 0 expects the header alone.
    for (int mask = 0; mask < 16; ++mask) {
        const Program::ExportContent content{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0};
        std::string expected = header;
        for (int section = 0; section < 4; ++section) {
            if ((mask & (1 << section)) != 0) {
                expected += all.substr(starts[static_cast<std::size_t>(section)],
                                       starts[static_cast<std::size_t>(section) + 1] - starts[static_cast<std::size_t>(section)]);
            }
        }
        // The same name is reused on every pass, so an exact match also shows that a plaintext
        // write replaces the previous content.
        EXPECT_EQ(Write("combination.txt", "all four", content), expected) << "sections " << mask;
    }
}

TEST_F(ExportText, AppendingAddsTheMarkerTheSeparatorRowAndTheTextBehindTheOldBytes) {
    SetMnemonic(kWords12);
    const std::string golden = Golden("appended_12.txt");
    // Everything before the LF that opens the marker counts as the existing file. The append must
    // add that LF, the marker, CR LF, the row of '=' and a complete new export.
    const std::string before = golden.substr(0, golden.find("\n---- New Export ----\n\r\n====="));
    WriteFileBytes(folder / "wallet.txt", before);
    EXPECT_EQ(WriteTo(Program::ExportTarget::AppendedToPlaintextFile(folder / "wallet.txt"), "second copy",
                      mnemonicOnly),
              golden);
    // The old bytes remain an unchanged prefix of the result.
    EXPECT_EQ(golden.substr(0, before.size()), before);
}

TEST_F(ExportText, TheDateIsLocalTimeInAFixedFormat) {
    SetMnemonic(kWords12);
    struct Case {
        const char* zone;
        system_clock::time_point when;
        std::string dateLine;
    };
    // The format is month/day/year followed by a 24-hour time. The same instant reads five hours
    // earlier in EST5, which there falls on the previous calendar day.
    const Case cases[] = {
        {"EST5", kWritten, "Date: 03/08/2024 23:05:06\r\n"},
        {"UTC0", kWritten, "Date: 03/09/2024 04:05:06\r\n"},
        {"UTC0", sys_days{2031y / December / 31} + 13h + 59min + 9s, "Date: 12/31/2031 13:59:09\r\n"},
    };
    for (const Case& c : cases) {
        // Overrides the fixture's zone for this case only; the destructor brings EST5 back before
        // the next case.
        ScopedTimeZone caseZone(c.zone);
        Program::WriteMnemonic(Program::ExportTarget::PlaintextFile(folder / "date.txt"), "", mnemonicOnly, c.when);
        EXPECT_EQ(ReadFileBytes(folder / "date.txt").substr(0, c.dateLine.size()), c.dateLine) << c.zone;
    }
}

TEST_F(ExportText, AnEncryptedExportOpensToTheSameText) {
    SetMnemonic(kWords24);
    // Both exports use the same password and note, so any difference between them comes from the
    // writer itself.
    const auto sealedTo = [&](const std::string& name) {
        return WriteTo(Program::ExportTarget::EncryptedFile(folder / name, "correct horse battery staple 42"),
                       "Z\u00fcrich safe \u2713", mnemonicOnly);
    };
    const std::string first = sealedTo("first.enc");
    const std::string second = sealedTo("second.enc");
    const auto bytes = [](const std::string& text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    // Decrypting with the same password must yield exactly the plaintext golden file, so the
    // encrypted path wraps the identical text.
    const Platform::SecureBytes plaintext = Program::DecryptArgon2AesGcm(bytes(first), "correct horse battery staple 42");
    EXPECT_EQ(std::string(Platform::AsText(plaintext)), Golden("mnemonic_24.txt"));
    EXPECT_TRUE(Program::HasEncryptedFileMagic(bytes(first)));
    // Equal sizes show that the container's length depends only on the text; the inequality check
    // below shows that each write is randomized.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second) << "fresh salt and nonce";
    EXPECT_EQ(FileMode(folder / "first.enc"), 0600u);
}

TEST_F(ExportText, TheEncryptedSamplesOpenToTheirPlaintextTwins) {
    // The stored containers were sealed with a fixed password, so DecryptArgon2AesGcm must keep
    // reading that stored format.
    for (const std::string name : {"mnemonic_24", "all_sections_24"}) {
        const std::string container = Golden(name + ".enc");
        const Platform::SecureBytes plaintext = Program::DecryptArgon2AesGcm(
            std::span(reinterpret_cast<const std::uint8_t*>(container.data()), container.size()),
            "Gravel-Lantern-Orbit-57");
        EXPECT_EQ(std::string(Platform::AsText(plaintext)), Golden(name + ".txt")) << name;
    }
}

}  // namespace
