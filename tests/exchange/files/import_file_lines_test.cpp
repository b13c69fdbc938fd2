/*
 * Tests ImportFileLines, which reads an ImportFile through a buffer of maxLineSize bytes and
 * returns one line per Next call. The splitting must match ExportTextLines on the same text in
 * memory, minus empty lines. A line longer than the buffer is cut to its first maxLineSize bytes,
 * and the cut part is returned whatever the filter says. A LineFilter passed to each Next call
 * picks the lines; an optional observer sees every byte read; an optional stop callback is asked
 * before each read.
 */
#include "exchange/files/import_file_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exchange/text/export_text_lines.h"
#include "support/scratch_folder.h"

namespace {

// Collects every wanted line, copying each view into a string before Next is called again.
std::vector<std::string> Lines(const std::string& path, std::size_t maxLineSize,
                               const Program::LineFilter& wanted = Program::LineFilter::EveryLine()) {
    Program::ImportFile file(path);
    Program::ImportFileLines lines(file, maxLineSize);
    std::vector<std::string> read;
    while (const std::optional<std::string_view> line = lines.Next(wanted)) {
        read.emplace_back(*line);
    }
    return read;
}

TEST(ImportFileLines, SplitsAFileAsTheTextInMemoryIsSplitLeavingOutEmptyLines) {
    ScratchFolder dir;
    const std::string path = dir / "export.txt";
    // Covers an empty file, bare CR, CR CR LF, trailing separators, a file of separators only and
    // a 70000-byte line that fits the 1 MiB buffer.
    for (const std::string& content :
         std::vector<std::string>{"", "a", "a\r\nb\nc", "a\r\n", "a\r\n\r\n\nb", "\n\n\r\n", "a\rb\r", "a\r\r\nb", "\r",
                                  "Date: x\r\nNote: y\r\n" + std::string(70000, 'w') + "\r\nend\r\n"}) {
        WriteFileBytes(path, content);
        std::vector<std::string> expected;
        Program::ExportTextLines text(content);
        while (const std::optional<std::string_view> line = text.Next()) {
            if (!line->empty()) {
                expected.emplace_back(*line);
            }
        }
        EXPECT_EQ(Lines(path, 1 << 20), expected) << content.substr(0, 40);
        // Files under 16 bytes are read again with a 16-byte buffer, so every line fits, and the
        // result must not change.
        if (content.size() < 16) {
            EXPECT_EQ(Lines(path, 16), expected) << "a buffer no longer than the file: " << content;
        }
    }
}

TEST(ImportFileLines, LinesLongerThanTheBufferAreCutToTheirStart) {
    ScratchFolder dir;
    const std::string path = dir / "export.txt";
    WriteFileBytes(path, "TVRARG02x\nabcdefghij\r\nk\n\nabcd\n12345");
    // With a 4-byte buffer, "TVRARG02x" gives "TVRA" and "abcdefghij" gives "abcd"; the rest of a
    // cut line is skipped up to its line end, not returned as a line. The empty line is left out,
    // and the unterminated "12345" gives "1234".
    EXPECT_EQ(Lines(path, 4), (std::vector<std::string>{"TVRA", "abcd", "k", "abcd", "1234"}));
}

TEST(ImportFileLines, PassesOverLinesThatAreNotWanted) {
    using Program::LineFilter;
    ScratchFolder dir;
    const std::string path = dir / "export.txt";
    const std::string content = "x\nDate: 1\n\nNote\r\n" + std::string(50, 'y') + "\nDx\n  Date: 2\nD";
    WriteFileBytes(path, content);
    // The start of a line longer than the buffer is always handed over.
    const std::string cut(16, 'y');
    // "  Date: 2" is not taken because of its leading spaces, while the 50-byte line appears as
    // its first 16 bytes despite the filter.
    EXPECT_EQ(Lines(path, 16, LineFilter::StartingWith("D")), (std::vector<std::string>{"Date: 1", cut, "Dx", "D"}));
    EXPECT_EQ(Lines(path, 16, LineFilter::StartingWith("Date:")), (std::vector<std::string>{"Date: 1", cut}));
    // This filter skips leading white space, so "  Date: 2" is taken, but "Note" without a colon
    // is not.
    EXPECT_EQ(Lines(path, 16, LineFilter::DatesNotesAndHeadings()),
              (std::vector<std::string>{"Date: 1", cut, "  Date: 2"}));
    // NoLine still returns the cut start of the long line.
    EXPECT_EQ(Lines(path, 16, LineFilter::NoLine()), std::vector<std::string>{cut});

    // Each call says anew which lines are wanted; every byte read is still shown to the reader's
    // observer, whatever was passed over.
    Program::ImportFile file(path);
    std::string seen;
    Program::ImportFileLines lines(file, 16, [&](std::string_view bytes) { seen += bytes; });
    // Passes over "x" and "Date: 1" to reach "Note"; the final NoLine call then passes over the
    // rest of the file, which the observer still receives.
    EXPECT_EQ(lines.Next(LineFilter::StartingWith("N")), "Note");
    EXPECT_EQ(lines.Next(LineFilter::EveryLine()), std::string(16, 'y'));
    EXPECT_EQ(lines.Next(LineFilter::EveryLine()), "Dx");
    EXPECT_EQ(lines.Next(LineFilter::NoLine()), std::nullopt);
    EXPECT_EQ(seen, content);
}

// The stop is asked for before every read, and once it is given nothing more is read: the lines
// of the reads before it are handed over, and no more.
TEST(ImportFileLines, AStopEndsTheReadingBeforeTheNextRead) {
    ScratchFolder dir;
    const std::string path = dir / "export.txt";
    WriteFileBytes(path, "aaa\nbbb\nccc\nddd\n");
    for (int readsAllowed : {0, 1, 2, 5}) {
        SCOPED_TRACE(readsAllowed);
        Program::ImportFile file(path);
        int asked = 0;
        std::string seen;
        Program::ImportFileLines lines(
            file, 8, [&](std::string_view bytes) { seen += bytes; }, [&] { return asked++ == readsAllowed; });
        std::vector<std::string> read;
        while (const std::optional<std::string_view> line = lines.Next(Program::LineFilter::EveryLine())) {
            read.emplace_back(*line);
        }
        const std::vector<std::vector<std::string>> expected = {
            {}, {"aaa", "bbb"}, {"aaa", "bbb", "ccc", "ddd"}, {"aaa", "bbb", "ccc", "ddd"}};
        EXPECT_EQ(read, expected[std::min(readsAllowed, 3)]);
        EXPECT_EQ(lines.Stopped(), readsAllowed < 3) << "three reads take the whole file and find its end";
        // The observer receives 8 bytes per allowed read, up to the file's 16 bytes.
        EXPECT_EQ(seen.size(), std::min<std::size_t>(8 * static_cast<std::size_t>(readsAllowed), 16));
        // Once reading has stopped or reached the end, Next keeps returning nullopt.
        EXPECT_EQ(lines.Next(Program::LineFilter::EveryLine()), std::nullopt);
    }
}

TEST(LineFilter, DatesNotesAndHeadingsAreFoundBehindAnyWhiteSpace) {
    const Program::LineFilter filter = Program::LineFilter::DatesNotesAndHeadings();
    // Tab, vertical tab and the multibyte prefixes in this list are all skipped before the keyword
    // is matched.
    for (const std::string_view line : {"Date: 1", " \tNote: x", "Mnemonic Seed", "Passphrase  ", "BIP39 Seed",
                                        "\vBIP32 Root Key", "\xC2\xA0" "Date: 2", "\xE3\x80\x80 Passphrase"}) {
        EXPECT_TRUE(filter.Wants(line)) << line;
    }
    // Rejected: white space alone, partial keywords, "Note" without a colon, the marker and
    // separator rows, a multibyte prefix not counted as white space and a lone 0xFF byte.
    for (const std::string_view line : {"", "   ", "D", "Dat", "Note", "abandon", "---- New Export ----", "====",
                                        "\xC2\xA0", "\xC2\xA0" "abandon", "\xC3\xA9" "Date:", "\xFF"}) {
        EXPECT_FALSE(filter.Wants(line)) << line;
    }
}

}  // namespace
