#pragma once

#include <string_view>

// The rules a new password must meet. Lengths and character counts are UTF-16 code units, the
// way the entry screens count (a character outside the Basic Multilingual Plane counts two);
// letter classes are Unicode categories. An absent text is judged as the empty one.
namespace Program {

// True when the text may become a new password: 16 or more characters, no obvious pattern and a
// strength of 2 ("Fair") or more.
bool PasswordMeetsRequirements(std::string_view text);

// Strength score 0..4: 0 for an empty or obviously weak text; otherwise one point for each of the
// lengths 12, 16 and 24 reached, one for two or more character classes (lower-case letter,
// upper-case letter, decimal digit, anything else but a letter), one for 20 or more characters
// with 10 or more different ones; at most 4.
int CalculatePasswordStrength(std::string_view text);

// True for an empty text, a common weak word inside it (any letter case), four equal characters
// in a row, a six-character run of digits or keyboard letters, 12 or more characters of which at
// most max(2, length / 4) differ, or a block of up to 8 characters repeated over the whole text.
bool HasObviouslyWeakPasswordPattern(std::string_view text);

}  // namespace Program
