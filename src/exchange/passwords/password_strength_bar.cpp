#include "exchange/passwords/password_strength_bar.h"

#include <algorithm>
#include <array>
#include <string>

#include "exchange/passwords/password_rules.h"
#include "platform/console/console.h"
#include "platform/text/unicode.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"

namespace Program {

namespace {

struct Rating {
    const char* label;
    Platform::ConsoleColor color;
};

// Indexed by the strength score 0..4.
constexpr std::array<Rating, 5> kRatings = {{
    {"Very Weak", Platform::ConsoleColor::Red},
    {"Weak", Platform::ConsoleColor::Red},
    {"Fair", Platform::ConsoleColor::Yellow},
    {"Strong", Platform::ConsoleColor::Cyan},
    {"Very Strong", Platform::ConsoleColor::Green},
}};

constexpr int kBarCells = 20;

}  // namespace

void DrawPasswordStrengthBar(std::string_view text, int barRow, int requirementRow) {
    const int score = CalculatePasswordStrength(text);
    const Rating& rating = kRatings[static_cast<std::size_t>(score)];
    const int cells = text.empty() ? 0 : std::clamp(4 * (score + 1), 1, kBarCells);

    ClearBufferRow(barRow);
    WriteColored("Strength     ", Platform::ConsoleColor::DarkGray);
    std::string bar = "[";
    bar.append(static_cast<std::size_t>(cells), '=');
    bar.append(static_cast<std::size_t>(kBarCells - cells), ' ');
    bar.append("] ");
    bar.append(rating.label);
    WriteColored(bar, rating.color);

    Platform::Console& console = Platform::CurrentConsole();
    ClearBufferRow(requirementRow);
    WriteColored("Required     ", Platform::ConsoleColor::DarkGray);
    DrawPasswordRequirement("16+ chars", Platform::Utf16Length(text) >= 16);
    console.Write("  ");
    DrawPasswordRequirement("No obvious pattern", !HasObviouslyWeakPasswordPattern(text));
    console.Write("  ");
    DrawPasswordRequirement("Fair+", score >= 2);
    console.ResetColor();
}

void DrawPasswordRequirement(std::string_view label, bool met) {
    std::string item = met ? "[\u2713] " : "[ ] ";
    item.append(label);
    WriteColored(item, met ? Platform::ConsoleColor::Green : Platform::ConsoleColor::DarkGray);
}

}  // namespace Program
