#include "exchange/files/import_file_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Program {

ImportFileLines::ImportFileLines(ImportFile& file, std::size_t maxLineSize,
                                 std::function<void(std::string_view)> onRead, std::function<bool()> stopRequested)
    : file_(file),
      onRead_(std::move(onRead)),
      stopRequested_(std::move(stopRequested)),
      buffer_(std::max<std::size_t>(maxLineSize, 1)) {}

void ImportFileLines::Refill() {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    const std::size_t count = file_.ReadSome(std::span(buffer_).subspan(end_));
    if (count == 0) {
        endOfFile_ = true;
    } else if (onRead_) {
        onRead_(std::string_view(reinterpret_cast<const char*>(buffer_.data()) + end_, count));
    }
    end_ += count;
}

std::size_t ImportFileLines::LineBreakFrom(std::size_t at) const {
    // Lines of a hostile file can be a byte or two long, where a plain loop beats a call per
    // line; longer ones are left to memchr.
    constexpr std::size_t kLookedAtFirst = 16;
    const std::uint8_t* const data = buffer_.data();
    for (const std::size_t stop = std::min(end_, at + kLookedAtFirst); at < stop; ++at) {
        if (data[at] == '\n') {
            return at;
        }
    }
    const void* const lineBreak = at < end_ ? std::memchr(data + at, '\n', end_ - at) : nullptr;
    return lineBreak == nullptr ? end_ : static_cast<std::size_t>(static_cast<const std::uint8_t*>(lineBreak) - data);
}

bool ImportFileLines::SkipLine() {
    const std::size_t at = LineBreakFrom(begin_);
    if (at == end_) {
        begin_ = end_;
        return false;
    }
    begin_ = at + 1;
    return true;
}

std::optional<std::string_view> ImportFileLines::Next(const LineFilter& wanted) {
    const char* const data = reinterpret_cast<const char*>(buffer_.data());
    for (;;) {
        if (skipping_) {
            skipping_ = !SkipLine();
        }
        // The whole lines in the buffer: the first one wanted is handed over.
        while (!skipping_ && begin_ < end_) {
            const std::size_t lineBreak = LineBreakFrom(begin_);
            if (lineBreak == end_) {
                break;
            }
            std::string_view line(data + begin_, lineBreak - begin_);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            begin_ = lineBreak + 1;
            if (wanted.Wants(line)) {
                return line;
            }
        }
        const std::string_view pending(data + begin_, end_ - begin_);
        if (!skipping_ && endOfFile_) {
            begin_ = end_;
            if (wanted.Wants(pending)) {
                return pending;
            }
        } else if (!skipping_ && pending.size() == buffer_.size()) {
            // A line longer than the buffer: its start is handed over whatever it is, for the
            // reader to judge as it cuts it.
            begin_ = end_;
            skipping_ = true;
            return pending;
        }
        if (endOfFile_ || stopped_) {
            return std::nullopt;
        }
        if (stopRequested_ && stopRequested_()) {
            stopped_ = true;
            return std::nullopt;
        }
        Refill();
    }
}

}  // namespace Program
