#pragma once

#include <string>
#include <utility>
#include <vector>

#include <utf8proc.h>

#include "platform/text/unicode.h"
#include "support/test_console.h"

// What may reach the terminal, read from the character database itself: the general categories
// L, M, N, P, S and Zs.
inline bool InShownCategory(char32_t c) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_MN: case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
        case UTF8PROC_CATEGORY_PC: case UTF8PROC_CATEGORY_PD: case UTF8PROC_CATEGORY_PS:
        case UTF8PROC_CATEGORY_PE: case UTF8PROC_CATEGORY_PI: case UTF8PROC_CATEGORY_PF:
        case UTF8PROC_CATEGORY_PO:
        case UTF8PROC_CATEGORY_SM: case UTF8PROC_CATEGORY_SC: case UTF8PROC_CATEGORY_SK:
        case UTF8PROC_CATEGORY_SO:
        case UTF8PROC_CATEGORY_ZS:
            return true;
        default:
            return false;
    }
}

// A run of code points, each after an 'a' and the last followed by one, so that a mark has a
// character to join and a joiner stands between two shown characters; and what the screen must
// show for it. U+0020 is left out: a row's text (TestConsole::Row) ends without its spaces, and a
// run is read back from the rows it wrapped over.
struct CodePointRun {
    std::string text;
    std::string shown;
};

// The run of the code points from `first` up to (not including) `end` for which `include` holds.
template <typename Include>
CodePointRun RunOf(char32_t first, char32_t end, Include include) {
    CodePointRun run;
    for (char32_t c = first; c < end; ++c) {
        if (c == U' ' || !include(c)) {
            continue;
        }
        const bool shown = InShownCategory(c) || c == 0x200C || c == 0x200D;
        run.text += 'a';
        run.text += Platform::EncodeUtf8(c).view();
        run.shown += 'a';
        run.shown += Platform::EncodeUtf8(shown ? c : Platform::kReplacementCharacter).view();
    }
    run.text += 'a';
    run.shown += 'a';
    return run;
}

// Joiners at the end of a text, beside each other, beside a character that is not shown, and
// inside sequences of letters, spaces, marks and emoji; with what the screen shows for them.
inline const std::vector<std::pair<std::string, std::string>> kJoinerCases = {
    {"x\u200Dy", "x\u200Dy"},
    {"x\u200Cy", "x\u200Cy"},
    {"x \u200Cy", "x \u200Cy"},
    {"x\u0301\u200Dy", "x\u0301\u200Dy"},
    {"\u0915\u094D\u200D\u0937", "\u0915\u094D\u200D\u0937"},
    {"x\u200D", "x\uFFFD"},
    {"x\u200D\u200Cy", "x\uFFFD\uFFFDy"},
    {"x\u2028\u200Dy", "x\uFFFD\uFFFDy"},
    {"x\u200D\u202Ey", "x\uFFFD\uFFFDy"},
};

// Emoji sequences, which terminals draw in fewer cells than their characters take, or in more:
// every character keeps its own cells, a joiner, modifier, selector or keycap mark that would join
// it to its neighbour, and a regional indicator after another, showing as U+FFFD.
inline const std::vector<std::pair<std::string, std::string>> kEmojiSequenceCases = {
    {"a\U0001F468\u200D\U0001F469\u200D\U0001F467b|", "a\U0001F468\uFFFD\U0001F469\uFFFD\U0001F467b|"},  // family
    {"x\u200D\U0001F468", "x\uFFFD\U0001F468"},                          // a joiner before an emoji
    {"\U0001F468\u200Dx", "\U0001F468\uFFFDx"},                          // and after one
    {"\U0001F1E9\U0001F1EA", "\U0001F1E9\uFFFD"},                        // a flag
    {"\U0001F1E9\U0001F1EA\U0001F1EB", "\U0001F1E9\uFFFD\uFFFD"},      // a flag and a half
    {"x\U0001F1E9y", "x\U0001F1E9y"},                                      // one indicator alone
    {"\U0001F44D\U0001F3FD", "\U0001F44D\uFFFD"},                        // a skin tone
    {"\U0001F44D\U0001F3FD\U0001F3FB", "\U0001F44D\uFFFD\uFFFD"},      // two of them
    {"x\U0001F3FDy", "x\U0001F3FDy"},                                      // a modifier alone
    {"1\uFE0F\u20E3", "1\uFFFD\uFFFD"},                                  // a keycap
    {"#\u20E3", "#\uFFFD"},                                                // one without its selector
    {"x\u20E3", "x\u20E3"},                                                // the mark after a letter
    {"\u2764\uFE0F", "\u2764\uFFFD"},                                    // a narrow symbol made an emoji
    {"\U0001F600\uFE0F", "\U0001F600\uFE0F"},                            // a wide one stays as wide
    {"\U0001F600\uFE0E", "\U0001F600\uFFFD"},                            // or is made narrow
    {"x\uFE0Fy", "x\uFE0Fy"},                                              // a selector after a letter
};

// The text of the rows from `first` on, joined, up to the first empty row.
inline std::string RowsUpToAnEmptyOne(TestConsole& console, int first) {
    std::string text;
    for (int row = first;; ++row) {
        const std::string shown = console.Row(row);
        if (shown.empty()) {
            return text;
        }
        text += shown;
    }
}
