/*
 * Splits the file into line pieces on demand. Next looks for a line break in the buffered bytes
 * between begin_ and end_ and hands out the piece before it. It reads more from the file only when
 * no break is buffered and the buffer still has room. inLine_ links the pieces of one long line,
 * so startsLine is set only on a line's first piece.
 */
#include "exchange/import_file_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Program {

ImportFileLines::ImportFileLines(ImportFile& file, std::size_t maxPieceSize,
                                 std::function<void(std::string_view)> onRead)
    : file_(file), onRead_(std::move(onRead)), buffer_(std::max<std::size_t>(maxPieceSize, 1)) {}

std::optional<ImportLinePiece> ImportFileLines::Next() {
    if (done_) {
        return std::nullopt;
    }
    const char* const data = reinterpret_cast<const char*>(buffer_.data());
    for (;;) {
        const std::string_view pending(data + begin_, end_ - begin_);
        const std::size_t lineBreak = pending.find('\n');
        if (lineBreak != std::string_view::npos) {
            std::string_view line = pending.substr(0, lineBreak);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            begin_ += lineBreak + 1;
            const ImportLinePiece piece{line, !inLine_, true};
            inLine_ = false;
            return piece;
        }
        // At the end of the file the rest of the bytes, even none, form the last line.
        if (endOfFile_) {
            done_ = true;
            return ImportLinePiece{pending, !inLine_, true};
        }
        // A full buffer with no break goes out whole as a middle piece. With a piece size of 4,
        // "abcdef\n" comes as "abcd" (endsLine false) and then "ef" (startsLine false).
        if (pending.size() == buffer_.size()) {
            begin_ = end_;
            const ImportLinePiece piece{pending, !inLine_, false};
            inLine_ = true;
            return piece;
        }
        // Keep the unfinished line at the front and fill the space after it.
        std::memmove(buffer_.data(), buffer_.data() + begin_, pending.size());
        end_ = pending.size();
        begin_ = 0;
        const std::size_t count = file_.ReadSome(std::span(buffer_).subspan(end_));
        if (count == 0) {
            endOfFile_ = true;
        } else if (onRead_) {
            onRead_(std::string_view(data + end_, count));
        }
        end_ += count;
    }
}

}  // namespace Program
