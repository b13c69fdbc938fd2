#include "platform/text/unicode.h"

#include <utf8proc.h>

namespace Platform {

namespace {

constexpr char32_t kKeycapMark = 0x20E3;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;

bool IsPictograph(char32_t c) {
    return c <= 0x10FFFF &&
           utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->boundclass ==
               UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
}
bool IsSkinToneModifier(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
bool IsKeycapBase(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'#' || c == U'*'; }

// A character an emoji sequence is made of, which a joiner beside it would join.
bool IsEmojiPart(char32_t c) {
    return IsPictograph(c) || IsSkinToneModifier(c) || IsRegionalIndicator(c) || c == kKeycapMark ||
           c == kTextPresentation || c == kEmojiPresentation;
}

// True where a terminal may draw c and the character before it as one picture of other cells: a
// modifier after a pictograph, a selector that turns a narrow pictograph or a keycap base into a
// wide emoji (or a wide one into a narrow symbol), a keycap mark, a second regional indicator.
bool JoinsTheOneBefore(char32_t before, char32_t c) {
    if (IsSkinToneModifier(c)) {
        return IsPictograph(before) || IsSkinToneModifier(before) || before == kEmojiPresentation;
    }
    if (c == kEmojiPresentation) {
        return IsKeycapBase(before) || (IsPictograph(before) && CharacterWidth(before) == 1);
    }
    if (c == kTextPresentation) {
        return IsPictograph(before) && CharacterWidth(before) == 2;
    }
    if (c == kKeycapMark) {
        return IsKeycapBase(before) || before == kEmojiPresentation;
    }
    return IsRegionalIndicator(c) && IsRegionalIndicator(before);
}

}  // namespace

bool DependsOnNeighbours(char32_t c) {
    return IsJoiner(c) || IsSkinToneModifier(c) || IsRegionalIndicator(c) || c == kKeycapMark ||
           c == kTextPresentation || c == kEmojiPresentation;
}

char32_t ShownCodePoint(char32_t before, char32_t c, char32_t after) {
    if (c < 0x7F) {
        return c >= 0x20 ? c : kReplacementCharacter;
    }
    if (IsJoiner(c)) {
        const bool inside = IsShownAsItIs(before) && IsShownAsItIs(after) && !IsEmojiPart(before) &&
                            !IsEmojiPart(after);
        return inside ? c : kReplacementCharacter;
    }
    if (!IsShownAsItIs(c) || (DependsOnNeighbours(c) && JoinsTheOneBefore(before, c))) {
        return kReplacementCharacter;
    }
    return c;
}

SecureString ShownText(std::string_view text) {
    SecureU32String codePoints = DecodeUtf8(text);
    ForEachShownCodePoint(codePoints, [&](std::size_t i, char32_t shown) { codePoints[i] = shown; });
    return EncodeUtf8(codePoints);
}

}  // namespace Platform
