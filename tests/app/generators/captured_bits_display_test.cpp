/*
 * Tests the captured bits display. A count line "Captured Bits: n/target" is followed by the bits
 * in groups of 11, each group starting 28 columns after the one before. A complete group shows its
 * value plus one and its list word, for example 11 zeros as "(1=abandon)". With the final word
 * requested, the last group is completed with checksum bits in green, but only when the word list
 * is a valid full mnemonic. The fixture draws a 12-word, 128-bit session whose count line sits on
 * row 3, above three group rows.
 */
#include "app/generators/captured_bits_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/coin_toss/manual_coin_toss_generator.h"
#include "core/program_state.h"
#include "support/secure_values.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;

// Any character other than '1' becomes a 0 bit.
Platform::SecureNumbers Bits(const std::string& digits) {
    Platform::SecureNumbers bits;
    for (char digit : digits) {
        bits.push_back(digit == '1' ? 1 : 0);
    }
    return bits;
}

// A line of groups: each cell starts 28 columns after the one before it.
std::string GroupLine(const std::vector<std::string>& cells) {
    std::string line;
    for (const std::string& cell : cells) {
        // Pads to the next multiple of 28: after a 23-character cell, (23 + 27) / 28 * 28 = 28, so
        // the next cell starts at column 28.
        line.resize(line.empty() ? 0 : ((line.size() + 27) / 28) * 28, ' ');
        line += cell;
    }
    return line;
}

class CapturedBitsDisplay : public testing::Test {
protected:
    void SetUp() override {
        Program::Initialize();
        Program::wordCount = 12;
        session.layout.targetBits = 128;
        // Three group rows, 4 to 6, below the count line on row 3; rows 2 and 7 must stay
        // untouched.
        session.layout.bitRows = 3;
    }

    // Leaves text on every row the display owns, and on the rows around them.
    void Scribble(TestConsole& target) {
        // Fills rows 0 to 9 with '#' up to the second-to-last column, so anything the display
        // fails to clear shows up.
        for (int row = 0; row < 10; ++row) {
            target.SetCursorPosition(0, row);
            target.Write(std::string(static_cast<std::size_t>(target.BufferWidth() - 1), '#'));
        }
    }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
    Program::ManualCoinTossSession session;
};

TEST_F(CapturedBitsDisplay, ClearsItsRowsAndShowsTheCountAndTheGroups) {
    struct Case {
        std::string bits;
        std::vector<std::string> rows;  // rows bitsTop .. bitsTop + bitRows
    };
    const std::string zeros11(11, '0');
    const std::string ones11(11, '1');
    const std::string abandon = zeros11 + " (1=abandon)";
    // A partial group shows its bits without a value or word; 44 bits fill four groups, the whole
    // first group line at 120 columns.
    const std::vector<Case> cases = {
        {"", {"Captured Bits: 0/128", "", "", ""}},
        {zeros11, {"Captured Bits: 11/128", zeros11 + " (1=abandon)", "", ""}},
        {ones11, {"Captured Bits: 11/128", ones11 + " (2048=zoo)", "", ""}},
        {ones11 + "0",
         {"Captured Bits: 12/128", GroupLine({ones11 + " (2048=zoo)", "0"}), "", ""}},
        // The 45th bit starts group 4, the first group of the second line.
        {std::string(44, '0') + "1",
         {"Captured Bits: 45/128", GroupLine({abandon, abandon, abandon, abandon}), "1", ""}},
        {std::string(44, '0') + "00000000011",
         {"Captured Bits: 55/128", GroupLine({abandon, abandon, abandon, abandon}), "00000000011 (4=about)", ""}},
    };
    for (const Case& c : cases) {
        Scribble(console);
        session.bits = Bits(c.bits);
        Program::DrawBits(Program::BitsShown::Captured, session);
        EXPECT_EQ(console.Rows(3, 6), c.rows) << c.bits;
        EXPECT_EQ(console.Row(2), std::string(119, '#')) << "the row above is not touched";
        EXPECT_EQ(console.Row(7), std::string(119, '#')) << "the row below is not touched";
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
    }
}

TEST_F(CapturedBitsDisplay, ShowFinalCompletesTheLastGroupInGreen) {
    // 121 zero bits and "0000000": the mnemonic of all-zero entropy ends in "about" (0000 0000 011).
    session.bits = Bits(std::string(128, '0'));
    Program::mnemonicWords.assign(11, "abandon");
    Program::mnemonicWords.emplace_back("about");
    Program::DrawBits(Program::BitsShown::WithFinalWord, session);

    const std::string abandon = "00000000000 (1=abandon)";
    EXPECT_EQ(console.Row(3), "Captured Bits: 128/128");
    EXPECT_EQ(console.Row(6), GroupLine({abandon, abandon, abandon, "0000000" "0011 (4=about)"}));
    // The fourth cell starts at column 84. Its seven captured bits (84 to 90) stay default, while
    // "0011 (4=about)", 14 characters, fills columns 91 to 104 in green.
    for (int column = 84; column < 91; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 6), ConsoleColor::Default) << column;
    }
    for (int column = 91; column < 105; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 6), ConsoleColor::Green) << column;
    }
    EXPECT_EQ(console.ForegroundAt(80, 6), ConsoleColor::Default);
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);

    // Without showFinal, the last group stays as captured.
    Program::DrawBits(Program::BitsShown::Captured, session);
    EXPECT_EQ(console.Row(6), GroupLine({abandon, abandon, abandon, "0000000"}));
}

TEST_F(CapturedBitsDisplay, LastGroupStaysIncompleteWithoutAFinishedListWord) {
    session.bits = Bits(std::string(128, '0'));
    // Columns 81 to 83 are the padding before the fourth cell, which holds only the seven captured
    // bits.
    const std::string incomplete = std::string(3, ' ') + "0000000";
    struct Case {
        std::vector<std::string> words;
        std::string what;
    };
    std::vector<std::string> eleven(11, "abandon");
    std::vector<std::string> emptyLast = eleven;
    emptyLast.push_back("");
    std::vector<std::string> notInList = eleven;
    notInList.push_back("About");
    // The completion is skipped when the last word is empty or not in the list (the check is
    // case-sensitive), or when the list size differs from wordCount.
    const std::vector<Case> cases = {
        {emptyLast, "empty last word"},
        {notInList, "not a list word"},
        {eleven, "fewer entries than wordCount"},
        {std::vector<std::string>(24, "about"), "more entries than wordCount"},
    };
    for (const Case& c : cases) {
        Program::mnemonicWords = TestData::SecureWordsOf(c.words);
        Program::DrawBits(Program::BitsShown::WithFinalWord, session);
        EXPECT_EQ(console.Row(6).substr(81), incomplete) << c.what;
        EXPECT_EQ(console.ForegroundAt(91, 6), ConsoleColor::Default) << c.what;
    }
}

TEST_F(CapturedBitsDisplay, GroupsThatStartAtTheBuffersLastColumnOrBeyondAreLeftOut) {
    struct Case {
        int width;
        bool fourthShown;
    };
    const std::string cell = "00000000000 (1=abandon)";
    // The fourth cell starts at column 84. It is drawn only when that column comes before the last
    // one, so only at width 86 and above; at 86 the row shows its first 86 - 84 = 2 characters.
    for (const Case& c : {Case{80, false}, Case{85, false}, Case{86, true}, Case{120, true}}) {
        TestConsole narrow(c.width, 30);
        Platform::ScopedConsole scopedNarrow(narrow);
        session.bits = Bits(std::string(55, '0'));
        Program::DrawBits(Program::BitsShown::Captured, session);

        std::vector<std::string> cells = {cell, cell, cell};
        if (c.fourthShown) {
            cells.push_back(cell.substr(0, static_cast<std::size_t>(c.width - 84)));
        }
        const std::string expected = GroupLine(cells);
        EXPECT_EQ(narrow.Row(4), expected) << c.width;
        // A drawn group is not cut at the right edge: the rest wraps onto the next line.
        EXPECT_EQ(narrow.Row(5).substr(0, 11), "00000000000") << c.width;
    }
}

TEST_F(CapturedBitsDisplay, DrawsFromTheRowItIsGiven) {
    // The random coin toss keeps its count line on row 2.
    Scribble(console);
    // Count on row 2, then five group rows, 3 to 7, each cleared; row 8 stays untouched.
    Program::DrawCapturedBits(Program::BitsShown::Captured, Bits("101"), 2, 5, 192);
    EXPECT_EQ(console.Rows(1, 8), (std::vector<std::string>{std::string(119, '#'), "Captured Bits: 3/192", "101", "",
                                                             "", "", "", std::string(119, '#')}));
}

TEST(CapturedBits, RestartLeavesNoEntropyInTheStorage) {
    // Tosses undone with Backspace lie past the list's size until X restarts the capture.
    Program::ManualCoinTossSession session;
    Platform::SecureNumbers& bits = session.bits;
    bits.reserve(128);
    for (int i = 0; i < 100; ++i) {
        bits.push_back(1);
    }
    // Entries 40 to 99 are dropped by the resize and the rest by clear, yet the storage keeps its
    // allocation.
    bits.resize(40);
    const std::int32_t* storage = bits.data();
    bits.clear();
    EXPECT_TRUE(bits.empty());
    // Same storage and capacity, so reading all 128 entries stays inside the one allocation.
    ASSERT_EQ(bits.data(), storage);
    ASSERT_EQ(bits.capacity(), 128u);
    // Read the storage itself: resizing the list would zero the entries by itself.
    for (std::size_t i = 0; i < 128; ++i) {
        // Every entry, including the 60 dropped by the resize and the 28 never used, must read
        // zero.
        EXPECT_EQ(storage[i], 0) << i;
    }
}

}  // namespace
