/*
 * Holds the typed line as one sequence of characters, each with the UTF-8 bytes it adds and the
 * code point it stands for. Bytes joins the bytes in order, and Picture draws the echo from the
 * code points. Picture passes each code point through Shown, which judges it by its neighbours,
 * and leaves out marks that come before any character of width.
 */
#include "platform/console/typed_line.h"

#include <algorithm>

#include "platform/text/unicode.h"

namespace Platform {

namespace {

bool HasWidth(char32_t shown) { return CharacterWidth(shown) != 0; }

}  // namespace

void TypedLine::Append(char32_t character) {
    const Utf8Bytes bytes = EncodeUtf8(character);
    Character typed{{}, static_cast<std::uint8_t>(bytes.size), character};
    std::copy_n(bytes.bytes, bytes.size, typed.bytes.begin());
    characters_.push_back(typed);
}

void TypedLine::AppendRawByte(std::uint8_t byte) {
    characters_.push_back(Character{{static_cast<char>(byte)}, 1, kReplacementCharacter});
}

bool TypedLine::EndsWithJoiner() const { return !characters_.empty() && IsJoiner(characters_.back().typed); }

char32_t TypedLine::Shown(std::size_t i) const {
    // At either end of the line, the missing neighbour is passed as 0.
    const char32_t before = i > 0 ? characters_[i - 1].typed : 0;
    const char32_t after = i + 1 < characters_.size() ? characters_[i + 1].typed : 0;
    return ShownCodePoint(before, characters_[i].typed, after);
}

bool TypedLine::RemoveLast() {
    if (characters_.empty()) {
        return false;
    }
    // The character is zeroed before pop_back, so its bytes are not left in the vector's spare
    // memory.
    characters_.back() = Character{};
    characters_.pop_back();
    return true;
}

SecureString TypedLine::Bytes() const {
    SecureString bytes;
    for (const Character& c : characters_) {
        bytes.append(c.bytes.data(), c.size);
    }
    return bytes;
}

SecureU32String TypedLine::Picture(LineEcho echo, std::size_t first) const {
    SecureU32String picture;
    if (echo == LineEcho::Masked) {
        // A star for each UTF-16 code unit, as a password's length is counted: a character
        // outside the Basic Multilingual Plane shows two.
        for (std::size_t i = first; i < characters_.size(); ++i) {
            picture.append(characters_[i].typed > 0xFFFF ? 2 : 1, U'*');
        }
        return picture;
    }
    const std::size_t begin = std::min(first, characters_.size());
    // Searched from the end, so that drawing one added character does not read the whole line.
    bool carried = false;
    // Take a line of e and a combining mark. Picture(Shown, 1) finds that e has width, so the mark
    // is drawn. With first 0 nothing comes before, so a mark at index 0 is skipped, and only the
    // characters from the first one of width on are drawn.
    for (std::size_t i = begin; i > 0 && !carried; --i) {
        carried = HasWidth(Shown(i - 1));
    }
    for (std::size_t i = begin; i < characters_.size(); ++i) {
        const char32_t shown = Shown(i);
        carried = carried || HasWidth(shown);
        if (carried) {
            picture.push_back(shown);
        }
    }
    return picture;
}

}  // namespace Platform
