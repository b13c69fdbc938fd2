#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/memory/secure_containers.h"

namespace Platform {

// How a line's characters are echoed: as they are shown, or one '*' each (a password).
enum class LineEcho { Shown, Masked };

// The line being typed: its characters in order, each with the bytes it adds to the line and the
// code point it stands for; its echo shows each as the screen shows text from outside. The line's bytes and its picture are both read from this one
// sequence, so what is held and what is shown cannot drift apart. Wiped when it ends.
class TypedLine {
public:
    // A printable character as typed.
    void Append(char32_t character);
    // A byte that is no UTF-8 of a printable character, kept as it came (a file name may hold
    // it); it is a character of its own and shows as U+FFFD.
    void AppendRawByte(std::uint8_t byte);
    // Takes back the last character (a mark leaves its character in place); false when the line
    // is empty.
    bool RemoveLast();

    bool Empty() const { return characters_.empty(); }
    // True when the last character is a joiner: what it shows depends on the character after it.
    bool EndsWithJoiner() const;
    std::size_t Size() const { return characters_.size(); }
    // The line as typed.
    SecureString Bytes() const;
    // The code points the echo draws for the characters from `first` on: each one's shown form,
    // or when masked a '*' for each UTF-16 code unit (two for a character outside the Basic
    // Multilingual Plane, as a password's length counts it). Marks before the line's first character of width are left out:
    // joined to the prompt's last cell, no Backspace could take them off.
    SecureU32String Picture(LineEcho echo, std::size_t first = 0) const;

private:
    struct Character {
        std::array<char, 4> bytes;
        std::uint8_t size;
        char32_t typed;  // U+FFFD for a raw byte
    };

    // What character i shows, judged by its neighbours as text from outside is.
    char32_t Shown(std::size_t i) const;

    SecureVector<Character> characters_;
};

}  // namespace Platform
