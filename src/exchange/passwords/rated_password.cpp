/*
 * Rates a password incrementally. Each appended code point stores a snapshot of findings copied
 * from the previous character. RemoveLast pops the last snapshot, so undoing a character needs no
 * recomputation. Alongside the code points it keeps their lower-cased forms for word matching, the
 * UTF-16 units that give the length, and per-unit counters for the number of distinct units.
 * HasObviousPattern, Strength and MeetsRequirements read only the last snapshot, the length and
 * the distinct count.
 */
#include "exchange/passwords/rated_password.h"

#include <algorithm>
#include <bit>

#include "platform/text/unicode.h"

namespace Program {

namespace {

constexpr std::array<std::u32string_view, 15> kWeakWords = {
    U"password", U"passw0rd", U"qwerty", U"letmein", U"welcome", U"admin", U"bitcoin", U"wallet",
    U"crypto", U"mnemonic", U"secret", U"123456", U"12345678", U"123456789", U"abc123"};

// The alternatives of the run pattern "(?:012345|123456|...|zxcvbn)", matched on the lower-cased text.
constexpr std::array<std::u32string_view, 9> kRuns = {U"012345", U"123456", U"234567", U"345678", U"456789",
                                                      U"abcdef", U"qwerty", U"asdfgh", U"zxcvbn"};

constexpr std::size_t kLongestBlock = 8;
// Bit flags OR-ed into Findings::classes; std::popcount of the result gives the number of classes
// present.
constexpr std::uint8_t kLower = 1, kUpper = 2, kDigit = 4, kOther = 8;

std::uint8_t ClassOf(char32_t c) {
    if (Platform::IsLowerLetter(c)) return kLower;
    if (Platform::IsUpperLetter(c)) return kUpper;
    if (Platform::IsDecimalDigit(c)) return kDigit;
    // A letter that is neither lower nor upper case counts in no class.
    return Platform::IsLetter(c) ? 0 : kOther;
}

// A weak word or a run that ends with the text's last character: every one found in the text
// ends at some character, so looking at each end as it is typed finds them all.
bool EndsWithWeakWord(std::u32string_view lowered) {
    const auto endsWith = [&](std::u32string_view word) { return lowered.ends_with(word); };
    return std::ranges::any_of(kWeakWords, endsWith) || std::ranges::any_of(kRuns, endsWith);
}

}  // namespace

void RatedPassword::UnitCounts::Add(char16_t unit) {
    // The high byte picks the page and the low byte the counter; for example, unit 0x0141 uses
    // page 1, slot 0x41. A page is allocated only when its first unit arrives.
    Platform::SecureVector<std::uint32_t>& page = pages_[unit >> 8];
    if (page.empty()) {
        page.resize(256);
    }
    // A counter going from 0 to 1 marks a new distinct unit.
    if (page[unit & 0xFF]++ == 0) {
        ++distinct_;
    }
}

void RatedPassword::UnitCounts::Remove(char16_t unit) {
    // Expects a unit added earlier, so its page exists and its counter is above zero.
    if (--pages_[unit >> 8][unit & 0xFF] == 0) {
        --distinct_;
    }
}

RatedPassword::RatedPassword(std::string_view text) {
    for (const char32_t c : Platform::DecodeUtf8(text)) {
        Append(c);
    }
}

const RatedPassword::Findings& RatedPassword::Last() const {
    // Before any character, the findings are the defaults: every block bit set, nothing found.
    static constexpr Findings kNothingTyped{};
    return findings_.empty() ? kNothingTyped : findings_.back();
}

void RatedPassword::Append(char32_t character) {
    // A copy of the previous snapshot; the new character can only add to it.
    Findings found = Last();
    const bool sameAsLast = !codePoints_.empty() && codePoints_.back() == character;
    codePoints_.push_back(character);
    lowered_.push_back(Platform::ToLowerInvariant(character));

    // Capped at 4, the count that marks a pattern, so the byte never overflows; "aaaaa" stays at
    // 4.
    found.equalInARow = sameAsLast ? static_cast<std::uint8_t>(std::min(found.equalInARow + 1, 4)) : 1;
    found.classes |= ClassOf(character);
    // Only the last characters can end a word; no word is longer than the window looked at.
    const std::size_t window = std::min<std::size_t>(lowered_.size(), 9);
    // Once set, the pattern flag is carried into every later snapshot.
    found.pattern = found.pattern || found.equalInARow >= 4 ||
                    EndsWithWeakWord(std::u32string_view(lowered_).substr(lowered_.size() - window));

    const auto addUnit = [&](char16_t unit) {
        const std::size_t at = units_.size();
        units_.push_back(unit);
        counts_.Add(unit);
        // A period-k bit survives only while each new unit equals the one k units earlier; early
        // units with nothing k back leave it set. In "abab" the k = 1 bit clears at the first "b",
        // but the k = 2 bit stays.
        for (std::size_t k = 1; k <= kLongestBlock && k <= at; ++k) {
            if (units_[at - k] != unit) {
                found.blocks &= static_cast<std::uint8_t>(~(1u << (k - 1)));
            }
        }
    };
    // A code point above 0xFFFF becomes a surrogate pair: U+1F600 gives 0xD83D then 0xDE00, so it
    // counts two in length, counts and blocks.
    if (character > 0xFFFF) {
        addUnit(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)));
        addUnit(static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF)));
    } else {
        addUnit(static_cast<char16_t>(character));
    }
    findings_.push_back(found);
}

bool RatedPassword::RemoveLast() {
    if (codePoints_.empty()) {
        return false;
    }
    // Pops as many units as Append pushed for this code point.
    const std::size_t units = codePoints_.back() > 0xFFFF ? 2 : 1;
    for (std::size_t i = 0; i < units; ++i) {
        counts_.Remove(units_.back());
        units_.pop_back();
    }
    codePoints_.pop_back();
    lowered_.pop_back();
    findings_.pop_back();
    return true;
}

bool RatedPassword::BlockRepeated() const {
    // One block of k code units over the whole text, for k up to half the length that divides it.
    const std::size_t length = Length();
    // Only periods that divide the length count, since a partial last block is no whole repeat;
    // length 10 checks k = 1, 2 and 5.
    for (std::size_t k = 1; k <= std::min(kLongestBlock, length / 2); ++k) {
        if (length % k == 0 && (Last().blocks & (1u << (k - 1))) != 0) {
            return true;
        }
    }
    return false;
}

bool RatedPassword::HasObviousPattern() const {
    const std::size_t length = Length();
    // For example, a 16-unit text with at most max(2, 4) = 4 distinct units counts as a pattern.
    return length == 0 || Last().pattern ||
           (length >= 12 && counts_.Distinct() <= std::max<std::size_t>(2, length / 4)) || BlockRepeated();
}

int RatedPassword::Strength() const {
    if (HasObviousPattern()) {
        return 0;
    }
    const std::size_t length = Length();
    // For example, 20 units with two or more classes and 10 distinct score 2 + 1 + 1 = 4. The cap
    // matters only from 24 units, where 5 points are reachable.
    int score = (length >= 12 ? 1 : 0) + (length >= 16 ? 1 : 0) + (length >= 24 ? 1 : 0);
    if (std::popcount(Last().classes) >= 2) {
        ++score;
    }
    if (length >= 20 && counts_.Distinct() >= 10) {
        ++score;
    }
    return std::min(score, 4);
}

bool RatedPassword::MeetsRequirements() const { return Length() >= 16 && !HasObviousPattern() && Strength() >= 2; }

// Encodes the code points as typed, not the lower-cased copy.
Platform::SecureString RatedPassword::Text() const { return Platform::EncodeUtf8(codePoints_); }

}  // namespace Program
