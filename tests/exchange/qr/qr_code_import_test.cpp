/*
 * Exercises the QR import by rendering payloads into PNG files, running the import on them through
 * a scripted console, and checking the rows and colours it shows. Plain payloads must be valid
 * BIP-39 mnemonics and are shown in a numbered word grid; payloads with the "TVRQR02:" prefix are
 * Base64 containers that ask for a password until it opens them or the user presses Escape.
 * Failures of every kind end in red lines above the return-to-menu footer. Further tests cover
 * keys pressed during the search, narrow windows, a payload made by another encoder, and
 * characters that must never reach the terminal.
 */
#include "exchange/qr/qr_code_import.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/mnemonic_encoding.h"
#include "core/program_state.h"
#include "exchange/passwords/encrypted_container.h"
#include "exchange/qr/qr_code_png.h"
#include "platform/text/base64.h"
#include "support/finder_pattern_png.h"
#include "support/obeyed_characters.h"
#include "support/prompt_texts.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"
#include "support/test_data.h"
#include "support/secure_values.h"

namespace {

namespace Key = Platform::Key;
using Color = Platform::ConsoleColor;

const std::string kNotSupported1 = "The QR Code Was Read, But It Does Not Contain A Supported BIP-39 Mnemonic";
const std::string kNotSupported2 = "Or A Supported TVRQR02 Encrypted QR Payload.";
const std::string kWrongPassword = "Wrong Password Or Damaged Encrypted QR Code.";
const std::string kTryAgain = "Press Enter To Try Again, Or ESC To Return To Main Menu:";
const std::string kPassword = "qmtpspar3kuvzzzrek5i";

// "abandon" eleven times and "about": the best-known valid 12-word mnemonic.
const std::string kAbandon12 =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

class ImportQrCode : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    std::string ImageOf(const std::string& payload) {
        const std::string path = folder / ("code" + std::to_string(images++) + ".png");
        WriteFileBytes(path, std::string(Platform::AsText(Program::RenderQrCodePng(payload))));
        return path;
    }

    // Builds an encrypted payload the way the import expects it: the container from `EncryptAES`,
    // Base64-encoded, after the "TVRQR02:" prefix.
    std::string EncryptedPayload(const std::string& plaintext, const std::string& password = kPassword) {
        const Platform::SecureBytes container =
            Program::EncryptAES(Platform::BytesOf(plaintext), password);
        return "TVRQR02:" + std::string(Platform::EncodeBase64(container));
    }


    // Runs the import with the queued input and one key for the footer, pressed once the result
    // is shown; it must return having used all of it.
    void Import(const std::string& path) {
        // The footer key comes after a pause, so it is read only once the result is on screen and
        // not during the search.
        console.QueuePause();
        console.QueueKey(Key::Spacebar, U' ');
        Program::ImportFile file(path);
        Program::ImportQrCode(file);
        // Leftover input would mean the import stopped early or skipped a prompt.
        EXPECT_EQ(console.PendingInput(), 0u);
    }

    void ExpectRed(int row) {
        EXPECT_EQ(console.ForegroundAt(0, row), Color::Red) << console.Row(row);
        // Checks the first and last character of the row, so the whole message, not just its
        // start, is red.
        EXPECT_EQ(console.ForegroundAt(static_cast<int>(console.Row(row).size()) - 1, row), Color::Red);
    }

    // The mnemonic screen: heading, grid of six words a row (last word green), footer.
    void ExpectMnemonicScreen(const std::vector<std::string>& words) {
        EXPECT_EQ(console.Row(0), "Mnemonic Seed");
        EXPECT_EQ(console.ForegroundAt(0, 0), Color::Cyan);
        EXPECT_EQ(console.Row(1), "");
        const int rows = static_cast<int>(words.size()) / 6;
        for (int r = 0; r < rows; ++r) {
            std::string expected;
            for (int c = 0; c < 6; ++c) {
                const std::size_t i = static_cast<std::size_t>(r * 6 + c);
                // Each cell is the number right-aligned in two columns, ". ", then the word,
                // padded to 12 and followed by four spaces: " 1. abandon" is 11 characters, padded
                // to 12, plus 4 gives 16 columns.
                std::string cell = std::to_string(i + 1);
                if (cell.size() < 2) {
                    cell.insert(cell.begin(), ' ');
                }
                cell += ". ";
                cell += words[i];
                cell.resize(std::max<std::size_t>(cell.size(), 12), ' ');
                expected += cell + "    ";
            }
            // Console rows hold no trailing spaces, so the padding after the last cell is removed.
            while (!expected.empty() && expected.back() == ' ') {
                expected.pop_back();
            }
            EXPECT_EQ(console.Row(2 + r), expected);
        }
        // Column 4 is the first word of the last grid row, which stays default; column 84 is the
        // sixth cell's word, which must be green.
        EXPECT_EQ(console.ForegroundAt(4, 2 + rows - 1), Color::Default);
        EXPECT_EQ(console.ForegroundAt(5 * 16 + 4, 2 + rows - 1), Color::Green);
        EXPECT_EQ(console.Row(2 + rows), "");
        EXPECT_EQ(console.Row(3 + rows), kReturnToMenuFooter);
    }

    std::vector<std::string> Words(const std::string& sentence) {
        std::vector<std::string> words;
        std::istringstream in(sentence);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        return words;
    }

    // 120 columns are wide enough for six 16-column cells, so the grid has six words a row.
    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
    ScratchFolder folder;
    int images = 0;
};

TEST_F(ImportQrCode, FailuresAreReportedInRedAboveTheFooter) {
    struct Case {
        const char* what;
        std::string path;
        std::vector<std::string> lines;
        // The loader's own reason follows the first line's text.
        bool loaderReasonFollows = false;
    };
    // The PNG signature followed by plain text: recognised as a PNG but unreadable.
    WriteFileBytes(folder / "damaged.png", "\x89PNG\r\n\x1a\n this is no image data");
    WriteFileBytes(folder / "short.bmp", "BM\x01\x02");
    WriteFileBytes(folder / "white.png",
                   TestData::TextFromHex("89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b55"
                                         "0000000a49444154789c63f80f00010101006e2e0f2c0000000049454e44ae426082"));
    WriteFileBytes(folder / "huge.gif", TestData::TextFromHex("474946383961204e204e0000003b"));
    const std::string hugeImage = folder / "huge.png";
    WriteFileBytes(hugeImage, "\x89PNG\r\n\x1a\n");
    // Extends the file to 67,108,865 bytes, one byte over 64 MiB, so the size check must reject it
    // before any decoding.
    EXPECT_EQ(::truncate(hugeImage.c_str(), (64 << 20) + 1), 0);
    // 60 bytes of 0x41 make 80 Base64 characters that decode cleanly but do not start with the
    // container's magic.
    const std::string base64OfOtherBytes(Platform::EncodeBase64(std::vector<std::uint8_t>(60, 0x41)));
    // The prefix only counts when it is upper case and at the very start; otherwise the text is
    // judged as a mnemonic and rejected. Text that is a mnemonic only by its words fails the
    // checksum, the word list or the word count.
    const std::vector<Case> cases = {
        {"unreadable image", folder / "damaged.png", {"Could Not Read QR Code: Unsupported or damaged image ("}, true},
        {"four-byte BM file", folder / "short.bmp", {"Could Not Read QR Code: Unsupported or damaged image ("}, true},
        {"image file over 64 MiB", hugeImage,
         {"Could Not Read QR Code: The image file is too large: images of more than 64 MiB are not opened."}},
        {"oversized image", folder / "huge.gif",
         {"Could Not Read QR Code: The image is 20000 x 20000 pixels; at most 100000000 pixels can be read."}},
        {"no code", folder / "white.png", {"No QR Code Could Be Decoded From This Image."}},
        {"white space only", ImageOf(" \t \r\n "), {"No QR Code Could Be Decoded From This Image."}},
        {"lower-case prefix", ImageOf("tvrqr02:" + base64OfOtherBytes), {kNotSupported1, kNotSupported2}},
        {"space before the prefix", ImageOf(" TVRQR02:" + base64OfOtherBytes), {kNotSupported1, kNotSupported2}},
        {"prefix only", ImageOf("TVRQR02:"), {"Unsupported Or Invalid Encrypted QR Format."}},
        {"bytes without the magic", ImageOf("TVRQR02:" + base64OfOtherBytes), {"Unsupported Or Invalid Encrypted QR Format."}},
        {"character outside Base64", ImageOf("TVRQR02:VFZS$VJH"), {"Encrypted QR Payload Is Corrupted Or Invalid."}},
        {"Base64 cut short", ImageOf("TVRQR02:VFZSQVJHMDI"), {"Encrypted QR Payload Is Corrupted Or Invalid."}},
        {"bad checksum", ImageOf("abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
                                 "abandon abandon"),
         {kNotSupported1, kNotSupported2}},
        {"15 words", ImageOf("abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
                             "abandon abandon abandon abandon address"),
         {kNotSupported1, kNotSupported2}},
        {"numbered words", ImageOf("1. abandon 2. abandon 3. abandon 4. abandon 5. abandon 6. abandon 7. abandon "
                                   "8. abandon 9. abandon 10. abandon 11. abandon 12. about"),
         {kNotSupported1, kNotSupported2}},
        {"a word outside the list", ImageOf("abandon abandon abandon abandon abandon abandon abandon abandon "
                                            "abandon abandon abandonn about"),
         {kNotSupported1, kNotSupported2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console.Clear();
        Import(c.path);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            if (c.loaderReasonFollows) {
                // The loader appends its own reason, so only the start of the row is fixed.
                EXPECT_TRUE(console.Row(static_cast<int>(i)).starts_with(c.lines[i])) << console.Row(static_cast<int>(i));
            } else {
                EXPECT_EQ(console.Row(static_cast<int>(i)), c.lines[i]);
            }
            ExpectRed(static_cast<int>(i));
        }
        // The footer follows the last message directly, in the default colour.
        EXPECT_EQ(console.Row(static_cast<int>(c.lines.size())), kReturnToMenuFooter);
        EXPECT_EQ(console.ForegroundAt(0, static_cast<int>(c.lines.size())), Color::Default);
    }
}

TEST_F(ImportQrCode, PlainMnemonicsInAnyCaseAndSpacingAreShownInLowerCase) {
    // Upper case, mixed case, tabs, newlines, CRLF and a trailing newline are all accepted as
    // separators or folded to lower case.
    const std::vector<std::string> payloads = {
        kAbandon12,
        "ABANDON Abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon ABOUT",
        "\t  abandon\n\nabandon  abandon\tabandon abandon abandon\r\nabandon abandon abandon abandon "
        "abandon\xe3\x80\x80" "about  \n",
    };
    for (const std::string& payload : payloads) {
        SCOPED_TRACE(payload);
        console.Clear();
        Import(ImageOf(payload));
        ExpectMnemonicScreen(Words(kAbandon12));
    }
}

TEST_F(ImportQrCode, TwentyFourWordsFillFourRows) {
    // 256 one-bits give a 24-word mnemonic, filling four grid rows.
    Program::mnemonicWords = Program::BuildMnemonicFromEntropyBits(std::vector<std::int32_t>(256, 1));
    std::string sentence;
    for (const Platform::SecureString& word : Program::mnemonicWords) {
        sentence += (sentence.empty() ? "" : " ") + word;
    }
    // Resets the program state after the sentence is built, so the final check can tell whether
    // the import stored the words.
    Program::Initialize();
    Import(ImageOf(sentence));
    ExpectMnemonicScreen(Words(sentence));
    EXPECT_EQ(Program::mnemonicWords, std::vector<std::string>(24)) << "the import leaves the program's mnemonic alone";
}

TEST_F(ImportQrCode, EncryptedPayloadAsksUntilThePasswordIsRight) {
    const std::string path = ImageOf(EncryptedPayload(kAbandon12));
    // An empty password is refused at once and asked for again, without the try-again prompt.
    console.TypePassword("");
    console.TypePassword("wrong password");
    console.QueuePause();
    // At the try-again prompt 'a' and the space are ignored; only Enter retries.
    console.QueueKey(Key::A, U'a');
    console.QueueKey(Key::Spacebar, U' ');
    console.QueueKey(Key::Enter, U'\r');
    console.TypePassword(kPassword);
    Import(path);
    ExpectMnemonicScreen(Words(kAbandon12));
}

TEST_F(ImportQrCode, PasswordDialogueRows) {
    const std::string path = ImageOf(EncryptedPayload(kAbandon12));
    // The first three rows are the empty-password refusal and the second prompt; "wrong" then
    // shows five asterisks.
    console.TypePassword("");
    console.TypePassword("wrong");
    console.QueuePause();
    console.QueueKey(Key::A, U'a');
    console.QueueKey(Key::Escape);
    {
        Program::ImportFile file(path);
        Program::ImportQrCode(file);
    }
    EXPECT_EQ(console.PendingInput(), 0u);
    const std::vector<std::string> expected = {
        "Enter password:",
        "Password Cannot Be Empty. Please Try Again.",
        "Enter password: *****",
        kWrongPassword,
        kTryAgain,
        "",
    };
    EXPECT_EQ(console.Rows(0, 5), expected);
    ExpectRed(1);
    ExpectRed(3);
    EXPECT_EQ(console.ForegroundAt(0, 4), Color::Default);
    // Escape at the try-again prompt ends the prompt line and leaves with no footer.
    EXPECT_EQ(console.GetCursorPosition().row, 5) << "Escape ends the line and leaves without a footer";
}

TEST_F(ImportQrCode, ShortContainersAndOtherContentFailLikeAWrongPassword) {
    // The magic and 30 more bytes: too short for any container.
    std::vector<std::uint8_t> shortContainer(Program::encryptedFileMagic.begin(), Program::encryptedFileMagic.end());
    // The magic followed by filler bytes, up to 38 bytes in total.
    shortContainer.resize(38, 0x5a);
    const std::vector<std::string> paths = {
        ImageOf("TVRQR02:" + std::string(Platform::EncodeBase64(shortContainer))),
        ImageOf(EncryptedPayload("abandon abandon abandon")),
        ImageOf(EncryptedPayload("abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
                                 "abandon abandon")),
    };
    for (const std::string& path : paths) {
        console.Clear();
        console.TypePassword(kPassword);
        console.QueuePause();
        // Enter at the first try-again prompt asks once more; Escape at the second leaves.
        console.QueueKey(Key::Enter, U'\r');
        console.TypePassword(kPassword);
        console.QueuePause();
        console.QueueKey(Key::Escape);
        {
            Program::ImportFile file(path);
            Program::ImportQrCode(file);
        }
        EXPECT_EQ(console.PendingInput(), 0u);
        // Rows 1 and 4 are the two failure messages, each after its own password prompt.
        EXPECT_EQ(console.Row(1), kWrongPassword);
        EXPECT_EQ(console.Row(4), kWrongPassword);
        EXPECT_EQ(console.Row(5), kTryAgain);
    }
}

TEST_F(ImportQrCode, OpensThePayloadOfAnIndependentEncoderAndCipher) {
    // Sealed by the reference implementation with a fixed salt and nonce (make_qr_fixtures.py).
    console.TypePassword("Fixture Password 4 QR!");
    Import(TestData::Path("qr/encrypted_12.png"));
    // Its plaintext is the mnemonic of the entropy 00112233445566778899aabbccddeeff.
    std::vector<std::int32_t> bits;
    // Bits are taken most significant first from each of the 16 bytes, 128 bits in all.
    for (const std::uint8_t byte : TestData::FromHex("00112233445566778899aabbccddeeff")) {
        for (int shift = 7; shift >= 0; --shift) {
            bits.push_back((byte >> shift) & 1);
        }
    }
    ExpectMnemonicScreen(TestData::PlainWordsOf(Program::BuildMnemonicFromEntropyBits(bits)));
}

TEST_F(ImportQrCode, ANarrowWindowShowsFewerWholeWordCellsARow) {
    // Six whole 16-column cells a row need 96 columns; at 80 five stand in a row.
    console.Resize(80, 24);
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Program::DisplayImportedQrMnemonic(TestData::SecureWordsOf(Words(kAbandon12)));
    EXPECT_EQ(console.PendingInput(), 0u);
    const std::string five = " 1. abandon      2. abandon      3. abandon      4. abandon      5. abandon";
    EXPECT_EQ(console.Rows(2, 6), (std::vector<std::string>{five, " 6. abandon      7. abandon      8. abandon      "
                                                                  "9. abandon     10. abandon",
                                                            "11. abandon     12. about", "", kReturnToMenuFooter}));
    // Row 4 is "11. abandon     12. about"; column 20 is the 'a' of "about", the last word, so it
    // is green.
    EXPECT_EQ(console.ForegroundAt(20, 4), Color::Green);
}

// Escape while the search runs ends it as a search that finds nothing: a search that would go on
// for minutes, and one that would have found a mnemonic, alike.
TEST_F(ImportQrCode, EscapeEndsTheSearch) {
    // A 2000-pixel image from `FinderPatternPng`, paired below with a real code, so Escape is
    // tested against both searches.
    WriteFileBytes(folder / "finders.png", FinderPatternPng(2000));
    for (const std::string& path : {folder / "finders.png", ImageOf(kAbandon12)}) {
        SCOPED_TRACE(path);
        console.Clear();
        // Queued before `Import` adds its pause, so Escape is read while the search is still
        // running.
        console.QueueKey(Key::Escape);
        Import(path);
        EXPECT_EQ(console.Rows(0, 1),
                  (std::vector<std::string>{"No QR Code Could Be Decoded From This Image.", kReturnToMenuFooter}));
        ExpectRed(0);
    }
}

// Other keys typed while the search runs neither end it nor close the result: the footer waits for
// a key pressed once the result is shown.
TEST_F(ImportQrCode, KeysTypedDuringTheSearchLeaveTheResultOnScreen) {
    for (const std::string& path : {ImageOf(kAbandon12), ImageOf("no mnemonic here")}) {
        SCOPED_TRACE(path);
        console.Clear();
        // Enter and space arrive during the search; the pause that follows leaves nothing for the
        // footer.
        console.QueueKey(Key::Enter, U'\r');
        console.QueueKey(Key::Spacebar, U' ');
        console.QueuePause();
        Program::ImportFile file(path);
        // The footer's wait runs out of script, which shows that it did not take the keys typed
        // earlier.
        EXPECT_THROW(Program::ImportQrCode(file), TestConsole::ScriptExhausted);
        EXPECT_EQ(console.PendingInput(), 0u);
        const std::vector<std::string> shown = console.Shown();
        EXPECT_NE(std::find(shown.begin(), shown.end(), kReturnToMenuFooter), shown.end()) << "the footer waits for its key";
    }
}

// Whatever the code holds, controls and reordering characters never reach the terminal.
TEST_F(ImportQrCode, ControlAndBidiCharactersOfTheCodeAreNeverSent) {
    for (const char32_t c : kObeyedCharacters) {
        if (c == 0) {
            // A NUL character would never reach this point, so zero is skipped.
            continue;  // no QR code text holds NUL
        }
        SCOPED_TRACE(static_cast<unsigned>(c));
        // The character is inserted after the first word (`substr(7)` drops "abandon") or appended
        // to the end.
        for (const std::string& payload : {"abandon" + Utf8Of(c) + kAbandon12.substr(7), kAbandon12 + Utf8Of(c)}) {
            console.Clear();
            Import(ImageOf(payload));
            // Control sequences are stripped first, so only visible text is searched for the
            // character.
            EXPECT_EQ(WithoutControlSequences(console.RenderedWindow()).find(Utf8Of(c)), std::string::npos);
            // No bell may ring either, so a BEL character cannot get through as a sound.
            EXPECT_EQ(console.TakeBells(), 0);
        }
    }
}

}  // namespace
