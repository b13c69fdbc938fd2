#include "platform/console/key_decoder.h"

#include <array>
#include <charconv>
#include <string_view>

namespace Platform {

namespace {

constexpr char kEsc = '\x1b';
// No key sends a longer sequence. A longer one is consumed up to its final byte as one unknown
// key, without keeping its bytes.
constexpr std::size_t kMaxSequenceLength = 32;

constexpr KeyInfo kUnknownKey{};
constexpr KeyInfo kEscapeKey{Key::Escape, U'\x1b'};

enum class Status {
    Key,       // a whole key of `length` bytes
    NeedMore,  // the bytes may be the start of a longer sequence
    Overlong,  // `length` bytes of a sequence too long to keep: the rest up to its final byte follows
    OverlongString,  // the same for a string: the rest up to its terminator follows
};

// What a parser found at the start of the bytes it was given.
struct Parsed {
    Status status = Status::NeedMore;
    std::size_t length = 0;
    KeyInfo key{};
};

constexpr Parsed kNeedMore{};

Parsed Found(std::size_t length, KeyInfo key) { return {Status::Key, length, key}; }

std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

bool IsContinuation(std::uint8_t byte) { return (byte & 0xc0) == 0x80; }

constexpr std::uint8_t kBell = 0x07;

// A final byte ends a CSI or SS3 sequence.
bool IsFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7e; }

// Parameter (0x30..0x3f) and intermediate (0x20..0x2f) bytes stand between the introducer and the
// final byte.
bool IsParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3f; }

// rxvt ends the shifted forms of its keys with '$', which is otherwise an intermediate byte: it
// ends a sequence only after a key's number alone, which no terminal reply has (a mode report,
// CSI ? 1 ; 2 $ y, holds a second number).
bool EndsRxvtKey(std::string_view params, std::uint8_t byte) {
    return byte == '$' && !params.empty() && params.find_first_not_of("0123456789") == std::string_view::npos;
}

// ESC with one of these starts a string (DCS, OSC, PM, APC) that runs to BEL or ST (ESC \).
bool IntroducesString(char byte) { return byte == 'P' || byte == ']' || byte == '^' || byte == '_'; }

// Length of the UTF-8 sequence that starts with this byte; 0 for a byte that cannot start one.
std::size_t Utf8Length(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

KeyInfo KeyForControl(std::uint8_t byte) {
    switch (byte) {
        case '\r':
        case '\n': return {Key::Enter, U'\r'};
        case '\t': return {Key::Tab, U'\t'};
        case 0x08:
        case 0x7f: return {Key::Backspace, U'\b'};
        // Ctrl+Space sends NUL; Ctrl types no character.
        case 0x00: return {Key::Spacebar, 0};
        default:
            // Ctrl with a letter gives the letter's key and the control character.
            if (byte >= 0x01 && byte <= 0x1a) {
                return {Key::A + byte - 1, static_cast<char32_t>(byte)};
            }
            // 0x1c..0x1f: Ctrl with \ ] ^ _, punctuation keys that have no code here.
            return {0, static_cast<char32_t>(byte)};
    }
}

// The keys that xterm and rxvt end with the same letter after CSI and after SS3; any parameters
// before the letter are modifiers.
KeyInfo KeyForCursorLetter(std::uint8_t final) {
    switch (final) {
        case 'A':
        case 'a': return {Key::UpArrow, 0};  // lower case: rxvt's arrows with Shift or Ctrl
        case 'B':
        case 'b': return {Key::DownArrow, 0};
        case 'C':
        case 'c': return {Key::RightArrow, 0};
        case 'D':
        case 'd': return {Key::LeftArrow, 0};
        case 'H': return {Key::Home, 0};
        case 'F': return {Key::End, 0};
        case 'E': return {Key::Clear, 0};
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return {Key::F1 + (final - 'P'), 0};
        default: return kUnknownKey;
    }
}

// A decimal parameter; -1 when it is not one.
int Number(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size() ? number : -1;
}

// The keys that send CSI number ~ (xterm, VT220, rxvt, Linux console); rxvt ends the same numbers
// with '$', '^' or '@' for Shift, Ctrl or both.
KeyInfo KeyForCsiNumber(std::string_view params) {
    struct NumberKey {
        int number;
        int key;
    };
    static constexpr std::array<NumberKey, 28> kKeys{{
        {1, Key::Home},     {2, Key::Insert},    {3, Key::Delete},    {4, Key::End},
        {5, Key::PageUp},   {6, Key::PageDown},  {7, Key::Home},      {8, Key::End},
        {11, Key::F1},      {12, Key::F1 + 1},   {13, Key::F1 + 2},   {14, Key::F1 + 3},
        {15, Key::F1 + 4},  {17, Key::F1 + 5},   {18, Key::F1 + 6},   {19, Key::F1 + 7},
        {20, Key::F1 + 8},  {21, Key::F1 + 9},   {23, Key::F1 + 10},  {24, Key::F1 + 11},
        {25, Key::F1 + 12}, {26, Key::F1 + 13},  {28, Key::F1 + 14},  {29, Key::F1 + 15},
        {31, Key::F1 + 16}, {32, Key::F1 + 17},  {33, Key::F1 + 18},  {34, Key::F1 + 19},
    }};
    // The key's number is the first parameter; a second one is the modifiers.
    const int number = Number(params.substr(0, params.find(';')));
    for (const NumberKey& entry : kKeys) {
        if (entry.number == number) return {entry.key, 0};
    }
    return kUnknownKey;
}

// xterm's second parameter is 1 plus the modifier bits, of which Shift is the lowest.
bool XtermShift(std::string_view params) {
    const std::size_t separator = params.find(';');
    if (separator == std::string_view::npos) {
        return false;
    }
    const int modifiers = Number(params.substr(separator + 1));
    return modifiers >= 2 && ((modifiers - 1) & 1) != 0;
}

// A mouse report from its button number: bits 6 and 7 give the group (64, the wheel), the low two
// bits the wheel's direction (up, down, left, right); Shift adds 4.
KeyInfo MouseKey(int button) {
    constexpr std::array<MouseReport, 4> kDirections{MouseReport::WheelUp, MouseReport::WheelDown,
                                                     MouseReport::WheelLeft, MouseReport::WheelRight};
    KeyInfo key;
    key.mouse = MouseReport::Other;
    if (button >= 0 && (button & 0xc0) == 64) {
        key.mouse = kDirections[static_cast<std::size_t>(button & 3)];
        key.shift = (button & 4) != 0;
    }
    return key;
}

KeyInfo KeyForCsi(std::string_view params, std::uint8_t final) {
    // The mouse in SGR form: CSI < button ; column ; row, then M (pressed) or m (released).
    if (!params.empty() && params.front() == '<') {
        return final == 'M' || final == 'm' ? MouseKey(Number(params.substr(1, params.find(';') - 1)))
                                            : kUnknownKey;
    }
    // Parameters that begin with '=', '>' or '?' belong to replies, not keys.
    if (!params.empty() && Byte(params.front()) >= 0x3c) {
        return kUnknownKey;
    }
    KeyInfo key;
    switch (final) {
        case '~':
        case '^':
        case '@': key = KeyForCsiNumber(params); break;
        case '$':
            key = KeyForCsiNumber(params);
            key.shift = true;
            break;
        case 'G': return {Key::Clear, 0};     // the Linux console's keypad "5"
        case 'Z': return {Key::Tab, U'\t'};  // Shift+Tab
        default:
            key = KeyForCursorLetter(final);
            key.shift = final >= 'a' && final <= 'd';  // rxvt's arrows with Shift
            break;
    }
    key.shift = key.key != 0 && (key.shift || XtermShift(params));
    return key;
}

KeyInfo KeyForSs3(std::uint8_t final) {
    // The keypad in application mode.
    constexpr std::string_view kKeypadOperators = "*+,-./";
    if (final == 'M') return {Key::Enter, U'\r'};
    if (final >= 'p' && final <= 'y') {
        const int digit = final - 'p';
        return {Key::NumPad0 + digit, static_cast<char32_t>(U'0' + digit)};
    }
    if (final >= 'j' && final <= 'o') {
        const int index = final - 'j';
        return {Key::Multiply + index, static_cast<char32_t>(kKeypadOperators[static_cast<std::size_t>(index)])};
    }
    return KeyForCursorLetter(final);
}

// A sequence of ESC, an introducer byte, parameter and intermediate bytes and one final byte;
// keyFor(params, final) names its key.
template <typename KeyFor>
Parsed ParseIntroducedSequence(std::string_view bytes, bool quiet, KeyFor keyFor) {
    // The sequence ends before `end` without a final byte. When only ESC and the introducer came,
    // they were Alt with '[' or 'O'.
    const auto cutShort = [bytes](std::size_t end) {
        return Found(end, end == 2 ? KeyForCharacter(static_cast<char32_t>(bytes[1])) : kUnknownKey);
    };
    for (std::size_t end = 2; end < bytes.size(); ++end) {
        if (end == kMaxSequenceLength) {
            return Parsed{Status::Overlong, end, kUnknownKey};
        }
        const std::uint8_t byte = Byte(bytes[end]);
        const std::string_view params = bytes.substr(2, end - 2);
        if (IsFinal(byte) || EndsRxvtKey(params, byte)) {
            return Found(end + 1, keyFor(params, byte));
        }
        if (!IsParameterOrIntermediate(byte)) {
            return cutShort(end);  // by a byte that cannot belong to it, which starts the next key
        }
    }
    return quiet ? cutShort(bytes.size()) : kNeedMore;
}

// ESC [ ...: xterm, VT220, rxvt and the Linux console.
Parsed ParseCsi(std::string_view bytes, bool quiet) {
    if (bytes.size() > 2 && bytes[2] == 'M') {
        // A mouse report in the older form, from a terminal without the SGR form: three raw bytes
        // follow, the button plus 32 first, which must not become keys.
        constexpr std::size_t kLength = 6;
        if (bytes.size() < kLength) {
            return quiet ? Found(bytes.size(), KeyInfo{0, 0, false, MouseReport::Other}) : kNeedMore;
        }
        return Found(kLength, MouseKey(Byte(bytes[3]) - 32));
    }
    if (bytes.size() > 2 && bytes[2] == '[') {
        // The Linux console's F1..F5: ESC [ [ A..E.
        if (bytes.size() == 3) {
            return quiet ? Found(3, kUnknownKey) : kNeedMore;
        }
        const std::uint8_t final = Byte(bytes[3]);
        if (final >= 'A' && final <= 'E') return Found(4, {Key::F1 + (final - 'A'), 0});
        return Found(final >= 0x20 && final <= 0x7e ? 4 : 3, kUnknownKey);
    }
    return ParseIntroducedSequence(bytes, quiet, KeyForCsi);
}

// ESC O ...: the cursor keys, F1..F4 and the keypad in application mode. Some terminals put the
// modifiers between the introducer and the final byte.
Parsed ParseSs3(std::string_view bytes, bool quiet) {
    return ParseIntroducedSequence(bytes, quiet, [](std::string_view, std::uint8_t final) { return KeyForSs3(final); });
}

// An unknown key that carries its bytes, for a path that holds them.
Parsed FoundRaw(std::string_view bytes, std::size_t length) {
    KeyInfo key;
    for (std::size_t i = 0; i < length; ++i) {
        key.rawBytes[i] = Byte(bytes[i]);
    }
    key.rawSize = static_cast<std::uint8_t>(length);
    return Found(length, key);
}

// A printable character. A byte that cannot start a character is one unknown key (a terminal in
// a single-byte encoding sends one byte a key); so is a character cut short, or one that prints
// nothing. Such keys carry their bytes.
Parsed ParseUtf8(std::string_view bytes, bool quiet) {
    const std::uint8_t lead = Byte(bytes[0]);
    const std::size_t length = Utf8Length(lead);
    if (length == 0) {
        return FoundRaw(bytes, 1);
    }
    char32_t ch = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) {
            return quiet ? FoundRaw(bytes, i) : kNeedMore;
        }
        const std::uint8_t next = Byte(bytes[i]);
        if (!IsContinuation(next)) {
            return FoundRaw(bytes, i);
        }
        ch = (ch << 6) | (next & 0x3f);
    }
    const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
    const bool surrogate = ch >= 0xd800 && ch <= 0xdfff;
    const bool printable = ch >= 0x20 && (ch < 0x7f || ch >= 0xa0) && ch <= 0x10ffff;
    return !overlong && !surrogate && printable ? Found(length, KeyForCharacter(ch)) : FoundRaw(bytes, length);
}

// A terminal's string (a reply, a title report): one unknown key, whatever it holds, so that none
// of its text reaches a screen as typed keys. Any ESC ends it, as a terminal's own parser does:
// followed by a backslash it is the terminator, else it starts the next key. Cut short by the quiet it is still one
// key; only ESC and the introducer alone were Alt with that character.
Parsed ParseString(std::string_view bytes, bool quiet) {
    for (std::size_t end = 2; end < bytes.size(); ++end) {
        if (end == kMaxSequenceLength) {
            return Parsed{Status::OverlongString, end, kUnknownKey};
        }
        const std::uint8_t byte = Byte(bytes[end]);
        if (byte == kBell) {
            return Found(end + 1, kUnknownKey);
        }
        if (byte == Byte(kEsc)) {
            if (end + 1 < bytes.size()) {
                return Found(bytes[end + 1] == '\\' ? end + 2 : end, kUnknownKey);
            }
            return quiet ? Found(end, kUnknownKey) : kNeedMore;
        }
    }
    if (!quiet) {
        return kNeedMore;
    }
    return Found(bytes.size(), bytes.size() == 2 ? KeyForCharacter(static_cast<char32_t>(bytes[1])) : kUnknownKey);
}

Parsed ParseKey(std::string_view bytes, bool quiet);

// The key with Alt, which terminals send as ESC before the key's bytes. Alt is a modifier, and
// modifiers are not looked at.
Parsed WithAlt(Parsed parsed) {
    if (parsed.status != Status::NeedMore) {
        parsed.length += 1;
    }
    return parsed;
}

// ESC: a lone Escape, the start of a CSI or SS3 sequence, or Alt with a key.
Parsed ParseEscape(std::string_view bytes, bool quiet) {
    if (bytes.size() == 1) {
        return quiet ? Found(1, kEscapeKey) : kNeedMore;
    }
    if (IntroducesString(bytes[1])) {
        return ParseString(bytes, quiet);
    }
    switch (bytes[1]) {
        case '[': return ParseCsi(bytes, quiet);
        case 'O': return ParseSs3(bytes, quiet);
        case kEsc:
            // rxvt and the Linux console send Alt with a key that has a sequence as ESC before the
            // sequence. Any other doubled ESC is Escape pressed twice.
            if (bytes.size() == 2) {
                return quiet ? Found(1, kEscapeKey) : kNeedMore;
            }
            if (bytes[2] == '[' || bytes[2] == 'O') {
                return WithAlt(ParseEscape(bytes.substr(1), quiet));
            }
            return Found(1, kEscapeKey);
        default: return WithAlt(ParseKey(bytes.substr(1), quiet));
    }
}

// The key at the start of the bytes, which are not empty. With `quiet`, no more bytes will come
// to complete it, so every outcome is a key.
Parsed ParseKey(std::string_view bytes, bool quiet) {
    const std::uint8_t lead = Byte(bytes[0]);
    if (lead == Byte(kEsc)) return ParseEscape(bytes, quiet);
    if (lead < 0x20 || lead == 0x7f) return Found(1, KeyForControl(lead));
    return ParseUtf8(bytes, quiet);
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
    Decode(Input::MayContinue);
}

std::optional<KeyInfo> KeyDecoder::Next() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    KeyInfo key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::Flush() { Decode(Input::Quiet); }

std::size_t KeyDecoder::SkipTail(std::string_view bytes) {
    std::size_t pos = 0;
    while (skipping_ == Skipping::SequenceTail && pos < bytes.size()) {
        const std::uint8_t byte = Byte(bytes[pos]);
        if (IsFinal(byte)) {
            ++pos;
            skipping_ = Skipping::None;
        } else if (IsParameterOrIntermediate(byte)) {
            ++pos;
        } else {
            skipping_ = Skipping::None;  // cut short: this byte starts the next key
        }
    }
    while (skipping_ == Skipping::StringTail && pos < bytes.size()) {
        const std::uint8_t byte = Byte(bytes[pos]);
        if (byte == kBell) {
            ++pos;
            skipping_ = Skipping::None;
        } else if (byte == Byte(kEsc)) {
            if (pos + 1 == bytes.size()) {
                break;  // whether it is the terminator shows with the next byte
            }
            if (bytes[pos + 1] == '\\') {
                pos += 2;
            }
            skipping_ = Skipping::None;
        } else {
            ++pos;
        }
    }
    return pos;
}

void KeyDecoder::Decode(Input input) {
    const bool quiet = input == Input::Quiet;
    std::string_view rest(pending_);
    for (;;) {
        rest.remove_prefix(SkipTail(rest));
        if (quiet) {
            // The quiet ends a sequence or string too long to keep as well; an ESC it left waiting
            // is the Escape key.
            skipping_ = Skipping::None;
        }
        if (rest.empty() || skipping_ != Skipping::None) {
            break;
        }
        const Parsed parsed = ParseKey(rest, quiet);
        if (parsed.status == Status::NeedMore) {
            break;
        }
        keys_.push_back(parsed.key);
        rest.remove_prefix(parsed.length);
        skipping_ = parsed.status == Status::Overlong         ? Skipping::SequenceTail
                    : parsed.status == Status::OverlongString ? Skipping::StringTail
                                                              : Skipping::None;
    }
    // Assigned anew rather than erased in place, so the decoded bytes do not linger past the end.
    pending_ = rest;
}

}  // namespace Platform
