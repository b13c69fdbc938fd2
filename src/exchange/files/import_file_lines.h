#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "exchange/text/export_text_lines.h"
#include "exchange/files/import_file.h"
#include "platform/memory/secure_containers.h"

namespace Program {

// The lines of an import file as a stream, split as an export text is split: at every "\r\n"
// and every "\n" (a lone "\r" does not split). The reader is told at each step which lines it
// still needs, and passes over the others, and over empty lines, in the scan that finds their
// ends. Only one buffer is held, and it is wiped, so a file of any size and any line length is
// read in bounded memory.
class ImportFileLines {
public:
    // Reads the rest of the file (after what was already taken from it); of a line longer than
    // maxLineSize bytes only its first maxLineSize bytes are handed over. Every byte read is also
    // shown to onRead, in order, in the large chunks it was read in, for work that needs no lines.
    // stopRequested is asked before every read; once it says yes, nothing more is read.
    ImportFileLines(ImportFile& file, std::size_t maxLineSize,
                    std::function<void(std::string_view)> onRead = nullptr,
                    std::function<bool()> stopRequested = nullptr);

    // The next line that is wanted (the start of a line longer than maxLineSize always is); none
    // after the last, or once a stop was asked for. The view stays valid until the next call.
    // Raises what ImportFile::ReadSome raises.
    std::optional<std::string_view> Next(const LineFilter& wanted);
    // True when the reading ended because a stop was asked for, not at the end of the file.
    bool Stopped() const { return stopped_; }

private:
    // Moves the unread bytes to the front and reads after them.
    void Refill();
    // Where the first line break at or after `at` is in the buffer; end_ when there is none.
    std::size_t LineBreakFrom(std::size_t at) const;
    // Past the line break of the line begun at begin_, when it is in the buffer.
    bool SkipLine();

    ImportFile& file_;
    std::function<void(std::string_view)> onRead_;
    std::function<bool()> stopRequested_;
    Platform::SecureBytes buffer_;
    std::size_t begin_ = 0;  // the unread bytes are [begin_, end_)
    std::size_t end_ = 0;
    bool endOfFile_ = false;
    bool skipping_ = false;  // begin_ is inside a line whose start was handed over cut
    bool stopped_ = false;
};

}  // namespace Program
