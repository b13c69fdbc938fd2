#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "exchange/import_file.h"
#include "platform/crypto/secure_containers.h"

namespace Program {

// A piece of a line of a file: the whole line, or, for a line longer than the reader's piece
// size, one piece of it after the other.
struct ImportLinePiece {
    std::string_view bytes;
    bool startsLine = true;  // the first piece of its line
    bool endsLine = true;    // the last piece of its line
};

// The lines of an import file as a stream, split as an export text is split: at every "\r\n"
// and every "\n" (a lone "\r" does not split); empty lines are kept, and a file ending in a line
// break ends with an empty line. Only one piece is held at a time, in a buffer that is wiped,
// so a file of any size and any line length is read in bounded memory.
class ImportFileLines {
public:
    // Reads the rest of the file (after what was already taken from it); pieces hold at most
    // maxPieceSize bytes. Every byte read is also shown to onRead, in order, in the large
    // chunks it was read in, for work that needs no lines.
    ImportFileLines(ImportFile& file, std::size_t maxPieceSize,
                    std::function<void(std::string_view)> onRead = nullptr);

    // The next piece; none after the last. The view stays valid until the next call. Raises
    // what ImportFile::ReadSome raises.
    std::optional<ImportLinePiece> Next();

private:
    ImportFile& file_;
    std::function<void(std::string_view)> onRead_;
    Platform::SecureBytes buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool endOfFile_ = false;
    bool done_ = false;
    bool inLine_ = false;  // a piece of the current line was handed out
};

}  // namespace Program
