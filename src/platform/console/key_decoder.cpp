#include "platform/console/key_decoder.h"

#include <algorithm>
#include <string_view>

namespace Platform {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kMaxSequenceLength = 32;

// Length of the UTF-8 sequence that starts with this byte; 0 for a byte that cannot start one.
int Utf8Length(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

std::optional<KeyInfo> KeyForCsi(std::string_view params, char final) {
    switch (final) {
        case 'A': return KeyInfo{Key::UpArrow, 0};
        case 'B': return KeyInfo{Key::DownArrow, 0};
        case 'C': return KeyInfo{Key::RightArrow, 0};
        case 'D': return KeyInfo{Key::LeftArrow, 0};
        case '~':
            if (params == "5") return KeyInfo{Key::PageUp, 0};
            if (params == "6") return KeyInfo{Key::PageDown, 0};
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<KeyInfo> KeyForSs3(char final) {
    switch (final) {
        case 'A': return KeyInfo{Key::UpArrow, 0};
        case 'B': return KeyInfo{Key::DownArrow, 0};
        case 'C': return KeyInfo{Key::RightArrow, 0};
        case 'D': return KeyInfo{Key::LeftArrow, 0};
        case 'M': return KeyInfo{Key::Enter, U'\r'};
        default:
            if (final >= 'p' && final <= 'y') {
                const int digit = final - 'p';
                return KeyInfo{Key::NumPad0 + digit, static_cast<char32_t>(U'0' + digit)};
            }
            return std::nullopt;
    }
}

std::optional<KeyInfo> KeyForControl(std::uint8_t byte) {
    switch (byte) {
        case '\r':
        case '\n': return KeyInfo{Key::Enter, U'\r'};
        case '\t': return KeyInfo{Key::Tab, U'\t'};
        case 0x08:
        case 0x7f: return KeyInfo{Key::Backspace, U'\b'};
        default:
            // Ctrl with a letter gives the letter's key and the control character.
            if (byte >= 0x01 && byte <= 0x1a) {
                return KeyInfo{Key::A + byte - 1, static_cast<char32_t>(byte)};
            }
            return std::nullopt;
    }
}

}  // namespace

KeyInfo KeyForCharacter(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return {Key::A + static_cast<int>(ch - U'a'), ch};
    if (ch >= U'A' && ch <= U'Z') return {Key::A + static_cast<int>(ch - U'A'), ch};
    if (ch >= U'0' && ch <= U'9') return {Key::D0 + static_cast<int>(ch - U'0'), ch};
    if (ch == U' ') return {Key::Spacebar, ch};
    constexpr std::u32string_view kShiftedDigits = U")!@#$%^&*(";
    if (const auto digit = kShiftedDigits.find(ch); digit != std::u32string_view::npos) {
        return {Key::D0 + static_cast<int>(digit), ch};
    }
    return {0, ch};
}

void KeyDecoder::Feed(std::span<const std::uint8_t> bytes) {
    pending_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Decode(false);
}

std::optional<KeyInfo> KeyDecoder::Next() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    KeyInfo key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::Flush() { Decode(true); }

void KeyDecoder::Decode(bool quiet) {
    std::size_t pos = 0;
    const std::size_t size = pending_.size();
    while (pos < size && skippingSequence_) {
        const auto byte = static_cast<std::uint8_t>(pending_[pos++]);
        skippingSequence_ = byte < 0x40 || byte > 0x7e;
    }
    while (pos < size) {
        const auto byte = static_cast<std::uint8_t>(pending_[pos]);
        if (byte == kEsc) {
            if (pos + 1 >= size) {
                if (!quiet) break;
                keys_.push_back({Key::Escape, U'\x1b'});
                pos += 1;
                continue;
            }
            const char kind = pending_[pos + 1];
            if (kind == '[') {
                // CSI: parameter and intermediate bytes, then one final byte 0x40..0x7e.
                std::size_t end = pos + 2;
                while (end < size && (static_cast<std::uint8_t>(pending_[end]) < 0x40 ||
                                      static_cast<std::uint8_t>(pending_[end]) > 0x7e)) {
                    ++end;
                }
                if (end - pos > kMaxSequenceLength) {
                    // No terminal sends this much: drop it, up to its final byte, rather than
                    // keep it waiting without bound.
                    skippingSequence_ = end >= size;
                    pos = std::min(end + 1, size);
                    continue;
                }
                if (end >= size) {
                    if (quiet) pos = size;
                    break;
                }
                const std::string_view params(pending_.data() + pos + 2, end - pos - 2);
                if (auto key = KeyForCsi(params, pending_[end])) keys_.push_back(*key);
                pos = end + 1;
                continue;
            }
            if (kind == 'O') {
                if (pos + 2 >= size) {
                    if (quiet) pos = size;
                    break;
                }
                if (auto key = KeyForSs3(pending_[pos + 2])) keys_.push_back(*key);
                pos += 3;
                continue;
            }
            // Escape followed by anything else is the Escape key; the next byte stands alone.
            keys_.push_back({Key::Escape, U'\x1b'});
            pos += 1;
            continue;
        }
        if (byte < 0x20 || byte == 0x7f) {
            if (auto key = KeyForControl(byte)) keys_.push_back(*key);
            pos += 1;
            continue;
        }
        const int length = Utf8Length(byte);
        if (length == 0) {
            pos += 1;  // a stray continuation or invalid lead byte types nothing
            continue;
        }
        if (pos + static_cast<std::size_t>(length) > size) {
            if (quiet) pos = size;
            break;
        }
        char32_t ch = length == 1 ? byte : byte & (0x7f >> length);
        bool valid = true;
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<std::uint8_t>(pending_[pos + static_cast<std::size_t>(i)]);
            if ((next & 0xc0) != 0x80) {
                valid = false;
                break;
            }
            ch = (ch << 6) | (next & 0x3f);
        }
        if (!valid) {
            pos += 1;
            continue;
        }
        pos += static_cast<std::size_t>(length);
        const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
        const bool surrogate = ch >= 0xd800 && ch <= 0xdfff;
        if (!overlong && !surrogate && ch <= 0x10ffff && ch >= 0x20 && (ch < 0x80 || ch >= 0xa0)) {
            keys_.push_back(KeyForCharacter(ch));
        }
    }
    pending_.erase(0, pos);
}

}  // namespace Platform
