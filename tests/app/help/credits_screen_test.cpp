/*
 * Checks the credits animation by running the credits screen in a test console with one Escape key
 * queued and recording a Frame at every frame pause through a scoped pause hook. Each Frame holds
 * the window rows, the tone count, the pending input and the cursor state. The frame-count
 * constants split that recording into five phases that follow each other, so each test can index
 * one phase by its offset. Further tests check the final screen and its colours, the tones, when
 * the key is read, how the slide step follows the width, and narrowed, narrow and tiny windows.
 */
#include "app/help/credits_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;
namespace Key = Platform::Key;

const std::string kTitle = "Tavrolin [Version 2.0.0]";
const std::string kCreditLine = "Created by the Tavrolin developers";
const std::string kTagline = "Create Mnemonic Seeds Easily";
const std::string kPrompt = "Press Any Key To Go Back...";

// What the screen showed at one frame pause.
struct Frame {
    // Window rows 0 to WindowHeight() - 1 as the console returned them; Filled treats an empty
    // string as a blank row.
    std::vector<std::string> rows;
    // Tones played so far in this console, so a test can place each tone between two frames.
    std::size_t beeps = 0;
    std::size_t pendingInput = 0;
    bool cursorVisible = true;
};

// Left-pads text with column spaces so it matches a row whose text starts at that column, e.g.
// At(48, kTitle) is 48 spaces and the 24-character title; callers pass only non-negative columns.
std::string At(int column, const std::string& text) { return std::string(static_cast<std::size_t>(column), ' ') + text; }

// The rows of a window that hold something, by row.
std::vector<std::pair<int, std::string>> Filled(const std::vector<std::string>& rows) {
    // Each entry keeps its row number, so an expectation names both row and text, and any extra
    // drawn row fails the comparison.
    std::vector<std::pair<int, std::string>> filled;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].empty()) {
            filled.emplace_back(static_cast<int>(row), rows[row]);
        }
    }
    return filled;
}

class Credits : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Runs the screen in a window of the size with one key waiting, recording every frame.
    void Run(int width, int height) {
        console.Resize(width, height);
        console.QueueKey(Key::Escape, U'\x1b');
        Program::ShowCredits();
    }

    // Members are built in declaration order: the console, the scope that makes it current, the
    // frame list, and last the pause hook, which uses both and so is destroyed first.
    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
    std::vector<Frame> frames;
    // Called at each frame pause, so frames[i] is the screen after the i-th step.
    Program::ScopedCreditsFramePause pause{[this] {
        frames.push_back({console.Rows(0, console.WindowHeight() - 1), console.Beeps().size(),
                          console.PendingInput(), console.CursorVisible()});
    }};
};

// Frames of each step at 120x30: the title slides from -24 to 48, the credit line from 120 to 43,
// the tagline rises from row 29 to 17, the lift takes 14 frames, the web address block rises from
// row 30 to 14.
constexpr std::size_t kTitleFrames = 73;
constexpr std::size_t kCreditFrames = 78;
constexpr std::size_t kTaglineFrames = 13;
constexpr std::size_t kLiftFrames = 14;
constexpr std::size_t kBlockFrames = 17;
// The phases follow each other, so each start is the sum of the lengths before it: credit 73,
// tagline 151, lift 164, block 178, and 195 frames in all.
constexpr std::size_t kCreditStart = kTitleFrames;
constexpr std::size_t kTaglineStart = kCreditStart + kCreditFrames;
constexpr std::size_t kLiftStart = kTaglineStart + kTaglineFrames;
constexpr std::size_t kBlockStart = kLiftStart + kLiftFrames;

TEST_F(Credits, FinalScreenAt120x30) {
    Run(120, 30);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, At(48, kTitle)},       {2, At(43, kCreditLine)}, {3, At(46, kTagline)},
        {14, At(56, "Webpage")},   {15, At(55, "README.md")}, {28, At(46, kPrompt)},
    };
    // Only these six rows may hold text; columns come from (120 - length) / 2, e.g. 43 for the
    // 34-character credit line and 46 for the 27-character prompt.
    EXPECT_EQ(Filled(console.Rows(0, 29)), expected);
    const std::vector<std::pair<std::pair<int, int>, ConsoleColor>> colours = {
        {{48, 1}, ConsoleColor::Cyan},   {{43, 2}, ConsoleColor::Magenta}, {{46, 3}, ConsoleColor::Gray},
        {{56, 14}, ConsoleColor::Yellow}, {{55, 15}, ConsoleColor::White}, {{46, 28}, ConsoleColor::DarkYellow},
    };
    for (const auto& [cell, colour] : colours) {
        EXPECT_EQ(console.ForegroundAt(cell.first, cell.second), colour) << cell.first << "," << cell.second;
    }
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
    EXPECT_EQ(frames.size(), kBlockStart + kBlockFrames);
}

// A window narrowed for a few frames and widened again before the prompt leaves no cut text and
// no stray letters: the final screen is whole.
TEST_F(Credits, ANarrowedAndWidenedWindowEndsOnTheFullScreen) {
    const std::vector<std::pair<int, std::string>> expected = {
        {1, At(48, kTitle)},     {2, At(43, kCreditLine)},  {3, At(46, kTagline)},
        {14, At(56, "Webpage")}, {15, At(55, "README.md")}, {28, At(46, kPrompt)},
    };
    // Each case gets its own console, narrowed at pause shrink and widened three pauses later;
    // shrink stops at 191 so the widening still falls within the 195 pauses, giving 3 x 192 runs.
    const std::size_t frameCount = kBlockStart + kBlockFrames;
    for (const int narrow : {30, 60, 100}) {
        for (std::size_t shrink = 0; shrink + 3 < frameCount; ++shrink) {
            TestConsole resized{120, 30};
            Platform::ScopedConsole scopedResized{resized};
            std::size_t frame = 0;
            const Program::ScopedCreditsFramePause resizes{[&] {
                if (frame == shrink) resized.Resize(narrow, 30);
                if (frame == shrink + 3) resized.Resize(120, 30);
                ++frame;
            }};
            resized.QueueKey(Key::Escape, U'\x1b');
            Program::ShowCredits();
            ASSERT_EQ(Filled(resized.Rows(0, 29)), expected) << narrow << " columns from frame " << shrink;
        }
    }
}

TEST_F(Credits, TitleAndCreditLineSlideInOneColumnAFrame) {
    Run(120, 30);
    ASSERT_GE(frames.size(), kTaglineStart);
    for (std::size_t i = 0; i < kTitleFrames; ++i) {
        // The title starts wholly left of the window and is drawn on row 13 while it slides: at i
        // = 0, x = -24 and substr(24) of the 24-character title is empty, so no row is expected;
        // at i = 20, x = -4 and its last 20 characters show from column 0.
        const int x = -24 + static_cast<int>(i);
        const std::string title = x < 0 ? kTitle.substr(static_cast<std::size_t>(-x)) : At(x, kTitle);
        std::vector<std::pair<int, std::string>> expected;
        if (!title.empty()) {
            expected.emplace_back(13, title);
        }
        ASSERT_EQ(Filled(frames[i].rows), expected)
            << "title frame " << i;
    }
    for (std::size_t i = 0; i < kCreditFrames; ++i) {
        // The credit line enters from column 120 and is cut to 119 - x characters: nothing at i =
        // 0 and 1, only "C" at column 118 when i = 2. A cut ending in a space is trimmed so it
        // matches the row text.
        const int x = 120 - static_cast<int>(i);
        // Columns from 119 on lie beyond the drawable width.
        std::vector<std::pair<int, std::string>> expected = {{13, At(48, kTitle)}};
        if (x < 119) {
            std::string shown = At(x, kCreditLine.substr(0, static_cast<std::size_t>(119 - x)));
            shown.erase(shown.find_last_not_of(' ') + 1);
            expected.emplace_back(15, shown);
        }
        ASSERT_EQ(Filled(frames[kCreditStart + i].rows), expected) << "credit frame " << i;
    }
}

TEST_F(Credits, TaglineRisesFromTheLastRow) {
    Run(120, 30);
    ASSERT_GE(frames.size(), kLiftStart);
    for (std::size_t i = 0; i < kTaglineFrames; ++i) {
        // The tagline enters on row 29, the last of 30, and rises one row a frame to row 17 at i =
        // 12.
        const std::vector<std::pair<int, std::string>> expected = {
            {13, At(48, kTitle)}, {15, At(43, kCreditLine)}, {29 - static_cast<int>(i), At(46, kTagline)}};
        ASSERT_EQ(Filled(frames[kTaglineStart + i].rows), expected) << "tagline frame " << i;
    }
}

TEST_F(Credits, LiftMovesTheThreeLinesToTheTopRows) {
    Run(120, 30);
    ASSERT_GE(frames.size(), kBlockStart);
    for (std::size_t i = 0; i < kLiftFrames; ++i) {
        // Each line moves up k rows until it reaches its top row: the title reaches row 1 at k =
        // 12, the credit line row 2 at k = 13, the tagline row 3 at k = 14.
        const int k = static_cast<int>(i) + 1;
        // The last two frames move only the lower lines.
        const std::vector<std::pair<int, std::string>> expected = {
            {std::max(13 - k, 1), At(48, kTitle)},
            {std::max(15 - k, 2), At(43, kCreditLine)},
            {std::max(17 - k, 3), At(46, kTagline)},
        };
        ASSERT_EQ(Filled(frames[kLiftStart + i].rows), expected) << "lift frame " << i;
    }
}

TEST_F(Credits, WebAddressBlockRisesToTheMiddle) {
    Run(120, 30);
    ASSERT_EQ(frames.size(), kBlockStart + kBlockFrames);
    for (std::size_t i = 0; i < kBlockFrames; ++i) {
        // At i = 0, y = 30 is below the window, so only the three top lines show; at i = 16 the
        // block stands on rows 14 and 15 as on the final screen.
        const int y = 30 - static_cast<int>(i);
        std::vector<std::pair<int, std::string>> expected = {
            {1, At(48, kTitle)}, {2, At(43, kCreditLine)}, {3, At(46, kTagline)}};
        // Both lines show in every frame once they are inside the window.
        if (y < 30) {
            expected.emplace_back(y, At(56, "Webpage"));
        }
        if (y + 1 < 30) {
            expected.emplace_back(y + 1, At(55, "README.md"));
        }
        ASSERT_EQ(Filled(frames[kBlockStart + i].rows), expected) << "block frame " << i;
    }
}

TEST_F(Credits, TonesMarkEachArrival) {
    Run(120, 30);
    // Three tones fall inside the recording, first seen in the first credit, tagline and lift
    // frames; the fourth comes after the last recorded pause.
    EXPECT_EQ(console.Beeps(), (std::vector<std::pair<int, int>>{{740, 120}, {622, 120}, {523, 140}, {880, 120}}));
    ASSERT_EQ(frames.size(), kBlockStart + kBlockFrames);
    EXPECT_EQ(frames[kCreditStart - 1].beeps, 0u);
    EXPECT_EQ(frames[kCreditStart].beeps, 1u);
    EXPECT_EQ(frames[kTaglineStart].beeps, 2u);
    EXPECT_EQ(frames[kLiftStart].beeps, 3u);
    EXPECT_EQ(frames.back().beeps, 3u);
}

TEST_F(Credits, KeyWaitsUntilThePromptAndCursorIsShownAfterIt) {
    Run(120, 30);
    for (const Frame& frame : frames) {
        ASSERT_EQ(frame.pendingInput, 1u) << "no key is read before the prompt";
        ASSERT_FALSE(frame.cursorVisible);
    }
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_TRUE(console.CursorVisible());
}

TEST_F(Credits, SlideStepFollowsTheWindowWidth) {
    // Title frames until the first tone: -24 to the centre column, one or two columns a frame.
    const std::vector<std::pair<int, std::size_t>> widthAndTitleFrames = {{180, 52}, {179, 102}, {90, 58}, {89, 57}};
    for (const auto& [width, titleFrames] : widthAndTitleFrames) {
        frames.clear();
        Run(width, 30);
        // The test console counts the tones of every run.
        const std::size_t earlierTones = console.Beeps().size() - 4;
        std::size_t before = 0;
        while (before < frames.size() && frames[before].beeps == earlierTones) {
            ++before;
        }
        EXPECT_EQ(before, titleFrames) << width;
    }
}

TEST_F(Credits, TextsLongerThanTheWindowStartAtColumnZero) {
    // At 20 columns each text is cut to 19 characters from column 0, leaving the last column free.
    Run(20, 30);
    EXPECT_EQ(console.Row(1), kTitle.substr(0, 19));
    EXPECT_EQ(console.Row(2), kCreditLine.substr(0, 19));
    EXPECT_EQ(console.Row(3), kTagline.substr(0, 19));
    EXPECT_EQ(console.Row(28), kPrompt.substr(0, 19));
}

TEST_F(Credits, TinyWindowsEndNormally) {
    // The fixture's console is reused and shrunk from case to case; each run queues its own key,
    // and even at 1x1 the screen must read it and show the cursor again.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{40, 8}, {10, 4}, {2, 2}, {1, 1}}) {
        Run(width, height);
        EXPECT_EQ(console.PendingInput(), 0u) << width << "x" << height;
        EXPECT_TRUE(console.CursorVisible()) << width << "x" << height;
    }
}

}  // namespace
