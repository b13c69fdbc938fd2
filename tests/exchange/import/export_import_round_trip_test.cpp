// Every export the program writes must open again and show what was saved: all three lengths,
// every combination of sections, encrypted and plaintext files, and appended files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "exchange/files/export_file.h"
#include "exchange/export/export_writing.h"
#include "exchange/import/saved_export_import.h"
#include "support/export_text_fixture.h"
#include "support/prompt_texts.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"
#include "support/test_data.h"
#include "support/secure_values.h"

namespace {

using namespace std::chrono;
using ExportTextFixture::Concat;
using ExportTextFixture::GridRows;
using Program::ExportContent;
namespace Key = Platform::Key;

const std::string kPassword = "Gravel-Lantern-Orbit-57";
// Written at 04:05:06 UTC on 9 March 2024 in the zone EST5: 8 March, 23:05:06 local time.
const system_clock::time_point kWritten = sys_days{2024y / March / 9} + 4h + 5min + 6s;
// The date line each expected block begins with. It matches kWritten only while SetUp holds TZ at
// EST5, which moves the date back to 8 March.
const std::string kDateLine = "Date: 03/08/2024 23:05:06";

// A mnemonic of the published BIP-39 vectors with its seed and root key for the passphrase
// "TREZOR".
struct Vector {
    // The mnemonic words are taken from the fourth field of a vector row onward.
    std::vector<std::string> words;
    // The second field of the row.
    std::string seed;
    // The third field of the row.
    std::string rootKey;
};

Vector FirstVectorOfLength(std::size_t length) {
    for (const std::vector<std::string>& fields : TestData::ReadFields("bip39_english_vectors.txt")) {
        // A row of exactly 3 + length fields holds length words. The first such row in file order
        // is used, so each length always gets the same vector.
        if (fields.size() == 3 + length) {
            return {{fields.begin() + 3, fields.end()}, fields[1], fields[2]};
        }
    }
    // Stops the calling test with an exception when the data file has no row of that length.
    throw std::runtime_error("no vector of this length");
}

Vector VectorOf(const std::string& sentence) {
    for (const std::vector<std::string>& fields : TestData::ReadFields("bip39_english_vectors.txt")) {
        std::string words;
        for (std::size_t i = 3; i < fields.size(); ++i) {
            // Joins the words with single spaces, so the sentence matches only when it is spelled
            // with one space between words.
            words += (i > 3 ? " " : "") + fields[i];
        }
        if (words == sentence) {
            return {{fields.begin() + 3, fields.end()}, fields[1], fields[2]};
        }
    }
    throw std::runtime_error("no vector for " + sentence);
}

// What one export block shows, row by row, from its date line to the empty row after its last
// field.
std::vector<std::string> BlockRows(const Vector& v, const std::string& note, const std::string& passphrase,
                                   const ExportContent& content) {
    // An empty note shows as "Note:" with no trailing space. An empty row always follows the note.
    std::vector<std::string> rows = {kDateLine, note.empty() ? "Note:" : "Note: " + note, ""};
    if (content.includeMnemonic) {
        // Sections follow in a fixed order: mnemonic grid, passphrase, BIP39 seed, root key. Each
        // ends with an empty row.
        rows = Concat({rows, {"Mnemonic Seed", ""}, GridRows(v.words), {""}});
    }
    // A chosen passphrase section appears only when the passphrase is not empty, as the test for
    // that case checks.
    if (content.includePassphrase && !passphrase.empty()) {
        rows = Concat({rows, {"Passphrase", passphrase, ""}});
    }
    if (content.includeBip39Seed) {
        rows = Concat({rows, {"BIP39 Seed", v.seed, ""}});
    }
    if (content.includeRootKey) {
        rows = Concat({rows, {"BIP32 Root Key", v.rootKey, ""}});
    }
    return rows;
}

std::string Describe(std::size_t length, const ExportContent& c) {
    std::ostringstream text;
    // The four flags print as 0 or 1. For example, mnemonic with seed at 12 words reads "12 words,
    // sections 1010".
    text << length << " words, sections " << c.includeMnemonic << c.includePassphrase << c.includeBip39Seed
         << c.includeRootKey;
    return text.str();
}

class ExportImportRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        // Initialize runs first. Then TZ is saved, and tzset makes local time follow EST5, so the
        // writer's date matches kDateLine.
        Program::Initialize();
        if (const char* zone = std::getenv("TZ")) {
            previousZone = zone;
        }
        ::setenv("TZ", "EST5", 1);
        ::tzset();
    }
    void TearDown() override {
        // TZ is restored when there was one before, or removed otherwise, and tzset is called
        // again so later tests see the old zone.
        if (previousZone) {
            ::setenv("TZ", previousZone->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    void SetMnemonic(const Vector& v) {
        // WriteMnemonic takes no words of its own, so the words and their count are set on the
        // program state before each write.
        Program::mnemonicWords = TestData::SecureWordsOf(v.words);
        Program::wordCount = static_cast<std::int32_t>(v.words.size());
    }

    // Imports the file (with the password when one is given) and returns the rows from the top of
    // the content screen down to the closing line's.
    std::vector<std::string> Import(const std::string& path, std::optional<std::string> password, int rows) {
        if (password) {
            // Input is consumed in this order: the password and Enter, but only for encrypted
            // files; then a pause; then the space that closes the content screen.
            console.QueueText(*password);
            console.QueueKey(Key::Enter, U'\r');
        }
        console.QueuePause();
        console.QueueKey(Key::Spacebar, U' ');
        {
            // The file object lives only for this block and is closed before the screen is read.
            Program::ImportFile file(path);
            Program::ImportSavedFile(file);
        }
        // A key left in the queue means the import asked for less input than a real user would
        // give.
        EXPECT_EQ(console.PendingInput(), 0u) << path;
        // Rows is a count, so the last row index is rows - 1.
        return console.Rows(0, rows - 1);
    }

    std::optional<std::string> previousZone;
    ScratchFolder folder;
    TestConsole console{160, 40};
    // Declared after console, so it is destroyed first, while the console it points to still
    // exists.
    Platform::ScopedConsole scoped{console};
};

TEST_F(ExportImportRoundTrip, EveryLengthAndSectionCombinationShowsWhatWasSaved) {
    const std::vector<Vector> vectors = {FirstVectorOfLength(12), FirstVectorOfLength(18), FirstVectorOfLength(24)};
    Program::bip39Passphrase = "TREZOR";
    int encryptedCount = 0;
    // Each value from 1 to 15 is a four-bit mask: bit 1 is the mnemonic, bit 2 the passphrase, bit
    // 4 the seed, and bit 8 the root key. For example, 5 is the mnemonic and the seed. The mask 0,
    // with no section, is not tried.
    for (int sections = 1; sections < 16; ++sections) {
        const ExportContent content{(sections & 1) != 0, (sections & 2) != 0, (sections & 4) != 0,
                                    (sections & 8) != 0};
        for (std::size_t v = 0; v < vectors.size(); ++v) {
            SetMnemonic(vectors[v]);
            const std::vector<std::string> expected =
                Concat({BlockRows(vectors[v], "round trip", "TREZOR", content), {"", kImportedContentClosing}});
            // The name is unique for each mask and length, for example "plain5_1.txt" for mask 5
            // with the 18-word vector.
            const std::string plain = folder / ("plain" + std::to_string(sections) + "_" + std::to_string(v) + ".txt");
            Program::WriteMnemonic(Program::ExportTarget::PlaintextFile(plain), "round trip", content, kWritten);
            EXPECT_EQ(Import(plain, std::nullopt, static_cast<int>(expected.size())), expected)
                << "plaintext, " << Describe(vectors[v].words.size(), content);

            // Each combination is also sealed once, at one of the lengths in turn (every opening
            // costs a full key derivation).
            if (static_cast<std::size_t>(sections) % vectors.size() == v) {
                const std::string sealed = folder / ("sealed" + std::to_string(sections) + ".enc");
                Program::WriteMnemonic(Program::ExportTarget::EncryptedFile(sealed, kPassword), "round trip", content,
                                       kWritten);
                // Clears the rows the plaintext import left, so only the encrypted import's screen
                // is compared.
                console.Clear();
                EXPECT_EQ(Import(sealed, kPassword, static_cast<int>(expected.size())), expected)
                    << "encrypted, " << Describe(vectors[v].words.size(), content);
                ++encryptedCount;
            }
        }
    }
    EXPECT_EQ(encryptedCount, 15);
}

TEST_F(ExportImportRoundTrip, AChosenPassphraseSectionWithoutAPassphraseIsLeftOut) {
    const Vector v = FirstVectorOfLength(12);
    SetMnemonic(v);
    // An empty passphrase with the passphrase section chosen: BlockRows given "" leaves the
    // Passphrase rows out, and the note line reads "Note:".
    Program::bip39Passphrase.clear();
    const ExportContent content{true, true, false, false};
    const std::string path = folder / "no-passphrase.txt";
    Program::WriteMnemonic(Program::ExportTarget::PlaintextFile(path), "", content, kWritten);
    const std::vector<std::string> expected = Concat({BlockRows(v, "", "", content), {"", kImportedContentClosing}});
    EXPECT_EQ(Import(path, std::nullopt, static_cast<int>(expected.size())), expected);
}

TEST_F(ExportImportRoundTrip, AppendedExportsShowAsBlocksInFileOrder) {
    const Vector v12 = FirstVectorOfLength(12);
    const Vector v18 = FirstVectorOfLength(18);
    const Vector v24 = FirstVectorOfLength(24);
    Program::bip39Passphrase = "TREZOR";
    const std::string path = folder / "appended.txt";
    struct Step {
        const Vector* vector;
        ExportContent content;
        std::string note;
    };
    const Step steps[] = {
        {&v12, {true, false, false, false}, "first"},
        {&v24, {true, true, true, true}, "second"},
        {&v18, {false, false, true, false}, "third"},
    };
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        SetMnemonic(*step.vector);
        // The first step writes a new file; each later step appends to it.
        const bool append = !expected.empty();
        if (append) {
            // Between blocks, the screen shows a row of 91 dashes and then an empty row.
            expected = Concat({expected, {std::string(91, '-'), ""}});
        }
        const Program::ExportTarget target = append ? Program::ExportTarget::AppendedToPlaintextFile(path)
                                                    : Program::ExportTarget::PlaintextFile(path);
        Program::WriteMnemonic(target, step.note, step.content, kWritten);
        // Each block keeps its own note and sections. The third block, for example, shows only its
        // BIP39 seed.
        expected = Concat({expected, BlockRows(*step.vector, step.note, "TREZOR", step.content)});
    }
    expected = Concat({expected, {"", kImportedContentClosing}});
    EXPECT_EQ(Import(path, std::nullopt, static_cast<int>(expected.size())), expected);
}

TEST_F(ExportImportRoundTrip, TheSampleExportsOpen) {
    const Vector legal12 = VectorOf("legal winner thank year wave sausage worth useful legal winner thank yellow");
    const Vector legal18 = VectorOf("legal winner thank year wave sausage worth useful legal winner thank year wave "
                                    "sausage worth useful legal will");
    const Vector letter24 = VectorOf("letter advice cage absurd amount doctor acoustic avoid letter advice cage absurd "
                                     "amount doctor acoustic avoid letter advice cage absurd amount doctor acoustic bless");
    const ExportContent mnemonicOnly{true, false, false, false};
    const ExportContent allSections{true, true, true, true};
    // Builds the expected screen from blocks in file order: dashed separators between them, then
    // the closing rows.
    const auto screen = [](std::initializer_list<std::vector<std::string>> blocks) {
        std::vector<std::string> rows;
        for (const std::vector<std::string>& block : blocks) {
            rows = rows.empty() ? block : Concat({rows, {std::string(91, '-'), ""}, block});
        }
        return Concat({rows, {"", kImportedContentClosing}});
    };
    struct Case {
        std::string file;
        std::optional<std::string> password;
        std::vector<std::string> rows;
    };
    // The plaintext and encrypted 24-word samples must show the same rows, non-ASCII note
    // included. The passphrase is not chosen in these blocks, so "" changes nothing.
    const std::vector<std::string> note24 = BlockRows(letter24, "Z\u00fcrich safe \u2713", "", mnemonicOnly);
    const std::vector<std::string> all24 = BlockRows(letter24, "all four", "TREZOR", allSections);
    const Case cases[] = {
        {"mnemonic_12.txt", std::nullopt, screen({BlockRows(legal12, "", "", mnemonicOnly)})},
        {"mnemonic_18.txt", std::nullopt, screen({BlockRows(legal18, "cold storage, copy 2", "", mnemonicOnly)})},
        {"mnemonic_24.txt", std::nullopt, screen({note24})},
        {"mnemonic_24.enc", kPassword, screen({note24})},
        {"all_sections_24.txt", std::nullopt, screen({all24})},
        {"all_sections_24.enc", kPassword, screen({all24})},
        {"appended_12.txt", std::nullopt,
         screen({BlockRows(legal12, "", "", mnemonicOnly), BlockRows(legal12, "second copy", "", mnemonicOnly)})},
    };
    for (const Case& c : cases) {
        // Each sample is compared on a cleared console, so rows of the previous case cannot
        // remain.
        console.Clear();
        const std::string path = std::string(TAVROLIN_TEST_DATA_DIR) + "/exports/" + c.file;
        EXPECT_EQ(Import(path, c.password, static_cast<int>(c.rows.size())), c.rows) << c.file;
    }
}

}  // namespace
