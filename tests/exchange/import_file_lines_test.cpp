/*
 * Reads files through ImportFileLines, which hands each line out in pieces of at most maxPieceSize
 * bytes, each flagged as starting or ending a line; Pieces collects them until Next returns
 * nothing. With a 1 MiB limit, every line must come as one piece equal to what ExportTextLines
 * gives for the same text in memory.
 */
#include "exchange/import_file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/export_text_lines.h"
#include "support/scratch_folder.h"

namespace {

struct Piece {
    std::string bytes;
    bool startsLine;
    bool endsLine;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << "[" << piece.bytes << (piece.startsLine ? "|start" : "") << (piece.endsLine ? "|end" : "") << "]";
}

std::vector<Piece> Pieces(const std::string& path, std::size_t maxPieceSize) {
    Program::ImportFile file(path);
    Program::ImportFileLines lines(file, maxPieceSize);
    std::vector<Piece> pieces;
    while (const std::optional<Program::ImportLinePiece> piece = lines.Next()) {
        pieces.push_back({std::string(piece->bytes), piece->startsLine, piece->endsLine});
    }
    return pieces;
}

TEST(ImportFileLines, SplitsAFileAsTheTextInMemoryIsSplit) {
    ScratchFolder dir;
    const std::string path = dir / "export.txt";
    // Covers an empty file, CRLF, LF and lone CR line ends, a CR before a CRLF, and a 70,000-byte
    // line that still fits one piece of 1 << 20 = 1,048,576 bytes.
    for (const std::string& content : std::vector<std::string>{"", "a", "a\r\nb\nc", "a\r\n", "a\r\n\r\n\nb", "a\rb\r", "a\r\r\nb",
                                      "Date: x\r\nNote: y\r\n" + std::string(70000, 'w') + "\r\nend\r\n"}) {
        WriteFileBytes(path, content);
        std::vector<Piece> expected;
        Program::ExportTextLines text(content);
        while (const std::optional<std::string_view> line = text.Next()) {
            expected.push_back({std::string(*line), true, true});
        }
        EXPECT_EQ(Pieces(path, 1 << 20), expected) << content.substr(0, 40);
    }
}

TEST(ImportFileLines, LinesLongerThanAPieceComeInPieces) {
    ScratchFolder dir;
    const std::string path = dir / "export.txt";
    WriteFileBytes(path, "TVRARG02x\nabcdefghij\r\nk\n\n12345");
    // With 4-byte pieces, the 9-byte first line comes as 4 + 4 + 1, with only its first piece
    // starting and only its last ending the line. Line ends are never in the bytes, and the empty
    // line between two LFs is one empty piece with both flags set.
    EXPECT_EQ(Pieces(path, 4), (std::vector<Piece>{{"TVRA", true, false},
                                                   {"RG02", false, false},
                                                   {"x", false, true},
                                                   {"abcd", true, false},
                                                   {"efgh", false, false},
                                                   {"ij", false, true},
                                                   {"k", true, true},
                                                   {"", true, true},
                                                   {"1234", true, false},
                                                   {"5", false, true}}));
}

}  // namespace
