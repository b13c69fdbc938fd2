#include "exchange/passwords/password_strength_bar.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

struct Rating {
    const char* label;
    ConsoleColor color;
};

// Indexed by the strength score 0..4.
constexpr std::array<Rating, 5> kRatings = {{
    {"Very Weak", ConsoleColor::Red},
    {"Weak", ConsoleColor::Red},
    {"Fair", ConsoleColor::Yellow},
    {"Strong", ConsoleColor::Cyan},
    {"Very Strong", ConsoleColor::Green},
}};

constexpr int kBarCells = 20;
constexpr int kLongestLabel = 11;  // "Very Strong"

// One part of a row that is never broken, and the spaces before it when it follows another on
// the same row; at a break they are left out.
struct Part {
    int cells;  // what the layout gives it: the most it can take
    int gap;
    ConsoleColor gapColor;
    std::function<void()> draw;  // writes it at the cursor
};

// For each part, its row counted from the first: as many parts a row as fit before the last
// column, at least one.
std::vector<int> RowsOfParts(std::span<const Part> parts, int bufferWidth) {
    const int room = std::max(bufferWidth - 1, 0);
    std::vector<int> rows;
    int row = 0;
    int column = 0;
    for (const Part& part : parts) {
        if (!rows.empty() && column + part.gap + part.cells <= room) {
            column += part.gap + part.cells;
        } else {
            row += rows.empty() ? 0 : 1;
            column = part.cells;
        }
        rows.push_back(row);
    }
    return rows;
}

void DrawParts(std::span<const Part> parts, int firstRow) {
    Platform::Console& console = Platform::CurrentConsole();
    const int lastRow = console.BufferHeight() - 1;
    const std::vector<int> rows = RowsOfParts(parts, console.BufferWidth());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i == 0 || rows[i] != rows[i - 1]) {
            ClearBufferRow(std::min(firstRow + rows[i], lastRow));
        } else {
            WriteColoredCut(std::string(static_cast<std::size_t>(parts[i].gap), ' '), parts[i].gapColor);
        }
        parts[i].draw();
    }
}

std::vector<Part> BarParts(int score, bool empty) {
    const Rating& rating = kRatings[static_cast<std::size_t>(score)];
    const int cells = empty ? 0 : std::clamp(4 * (score + 1), 1, kBarCells);
    std::string bar = "[";
    bar.append(static_cast<std::size_t>(cells), '=');
    bar.append(static_cast<std::size_t>(kBarCells - cells), ' ');
    bar.append("]");
    return {
        {8, 0, ConsoleColor::DarkGray, [] { WriteColoredCut("Strength", ConsoleColor::DarkGray); }},
        {kBarCells + 2, 5, ConsoleColor::DarkGray, [=] { WriteColoredCut(bar, rating.color); }},
        // Room for the longest label, so a better score never moves the rows below.
        {kLongestLabel, 1, rating.color, [=] { WriteColoredCut(rating.label, rating.color); }},
    };
}

std::vector<Part> RequirementParts(bool longEnough, bool noPattern, bool fair) {
    const auto item = [](std::string_view label, bool met, int gap, ConsoleColor gapColor) {
        return Part{4 + static_cast<int>(label.size()), gap, gapColor, [=] { DrawPasswordRequirement(label, met); }};
    };
    return {
        {8, 0, ConsoleColor::DarkGray, [] { WriteColoredCut("Required", ConsoleColor::DarkGray); }},
        item("16+ chars", longEnough, 5, ConsoleColor::DarkGray),
        item("No obvious pattern", noPattern, 2, ConsoleColor::Default),
        item("Fair+", fair, 2, ConsoleColor::Default),
    };
}

int RowCount(std::span<const Part> parts, int bufferWidth) { return RowsOfParts(parts, bufferWidth).back() + 1; }

}  // namespace

int StrengthBarRows(int bufferWidth) { return RowCount(BarParts(0, true), bufferWidth); }

int RequirementRows(int bufferWidth) { return RowCount(RequirementParts(false, false, false), bufferWidth); }

void DrawPasswordStrengthBar(const RatedPassword& password, int barRow, int requirementRow) {
    const int score = password.Strength();
    DrawParts(BarParts(score, password.Empty()), barRow);
    DrawParts(RequirementParts(password.Length() >= 16, !password.HasObviousPattern(), score >= 2), requirementRow);
    Platform::CurrentConsole().ResetColor();
}

void DrawPasswordRequirement(std::string_view label, bool met) {
    std::string item = met ? "[\u2713] " : "[ ] ";
    item.append(label);
    WriteColoredCut(item, met ? ConsoleColor::Green : ConsoleColor::DarkGray);
}

}  // namespace Program
