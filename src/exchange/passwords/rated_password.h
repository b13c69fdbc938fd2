#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/memory/secure_containers.h"

namespace Program {

// A new password as it is typed, with the verdict of the password rules on it kept up to date:
// adding or taking back a character costs the same however long the text is, so a paste is rated
// in time in proportion to its length. The verdict is the rules' on the whole text (see
// password_rules.h): lengths in UTF-16 code units, letter classes by Unicode category, the weak
// words and runs looked for in the lower-cased text, equal characters compared as typed.
class RatedPassword {
public:
    RatedPassword() = default;
    // The text judged whole, as the rules' routines do.
    explicit RatedPassword(std::string_view text);

    void Append(char32_t character);
    // Takes back the last character; false when there is none.
    bool RemoveLast();

    // In UTF-16 code units.
    std::size_t Length() const { return units_.size(); }
    bool Empty() const { return codePoints_.empty(); }
    bool HasObviousPattern() const;
    // 0..4.
    int Strength() const;
    bool MeetsRequirements() const;
    // The text as typed, in UTF-8.
    Platform::SecureString Text() const;

private:
    // What the rules found in the text up to and including one character: each later character
    // adds to it, and taking a character back returns to the one before.
    struct Findings {
        std::uint8_t blocks = 0xFF;     // bit k - 1: the code units so far repeat with period k (k = 1..8)
        std::uint8_t equalInARow = 0;   // the last character and the equal ones before it, at most 4
        std::uint8_t classes = 0;       // lower-case letter, upper-case letter, decimal digit, other
        bool pattern = false;           // a weak word, a run or four equal in a row ended at some character
    };

    // Code units of each value in the text, for the number of different ones.
    class UnitCounts {
    public:
        void Add(char16_t unit);
        void Remove(char16_t unit);
        std::size_t Distinct() const { return distinct_; }

    private:
        // 256 pages of 256 counters, made when a unit of the page first comes.
        std::array<Platform::SecureVector<std::uint32_t>, 256> pages_;
        std::size_t distinct_ = 0;
    };

    const Findings& Last() const;
    bool BlockRepeated() const;

    Platform::SecureU32String codePoints_;
    Platform::SecureU32String lowered_;
    Platform::BasicSecureString<char16_t> units_;
    Platform::SecureVector<Findings> findings_;  // one for each character
    UnitCounts counts_;
};

}  // namespace Program
