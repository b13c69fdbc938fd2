#include "platform/console/typed_line.h"

#include <algorithm>
#include <iterator>

#include "platform/text/unicode.h"

namespace Platform {

namespace {

// What the screen may show of a typed character: the rule every text from outside follows.
char32_t ShownCharacter(char32_t character) {
    const SecureString shown = ShownText(EncodeUtf8(character).view());
    return DecodeUtf8At(shown, 0).value;
}

bool HasWidth(char32_t shown) { return CharacterWidth(shown) != 0; }

}  // namespace

void TypedLine::Append(char32_t character) {
    const Utf8Bytes bytes = EncodeUtf8(character);
    Character typed{{}, static_cast<std::uint8_t>(bytes.size), ShownCharacter(character)};
    std::copy_n(bytes.bytes, bytes.size, typed.bytes.begin());
    characters_.push_back(typed);
}

void TypedLine::AppendRawByte(std::uint8_t byte) {
    characters_.push_back(Character{{static_cast<char>(byte)}, 1, kReplacementCharacter});
}

bool TypedLine::RemoveLast() {
    if (characters_.empty()) {
        return false;
    }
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
        picture.assign(characters_.size() - std::min(first, characters_.size()), U'*');
        return picture;
    }
    const auto begin = characters_.begin() + static_cast<std::ptrdiff_t>(std::min(first, characters_.size()));
    // Searched from the end, so that drawing one added character does not read the whole line.
    bool carried = std::any_of(std::make_reverse_iterator(begin), characters_.rend(),
                               [](const Character& c) { return HasWidth(c.shown); });
    for (auto c = begin; c != characters_.end(); ++c) {
        carried = carried || HasWidth(c->shown);
        if (carried) {
            picture.push_back(c->shown);
        }
    }
    return picture;
}

}  // namespace Platform
