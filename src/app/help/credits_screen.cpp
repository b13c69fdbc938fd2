/*
 * Plays the credits as a fixed sequence of frames, each followed by FramePause. The title slides
 * in from the left, the credit line from the right, and the tagline rises from the bottom. The
 * three rows then climb to rows 1 to 3, and the web block rises to the middle, with each stage
 * ending on a beep.
 */
#include "app/help/credits_screen.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <utility>

#include "app/drawing/drawing_routines.h"
#include "platform/console/console.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

constexpr std::string_view kTitle = "Tavrolin [Version 2.0.0]";
constexpr std::string_view kCreditLine = "Created by the Tavrolin developers";
constexpr std::string_view kTagline = "Create Mnemonic Seeds Easily";
constexpr std::string_view kWebLabel = "Webpage";
// The project's page is the README that comes with it.
constexpr std::string_view kWebAddress = "README.md";
constexpr std::string_view kPrompt = "Press Any Key To Go Back...";

// Points at the live ScopedCreditsFramePause's function, or is null for the real 16 ms pause.
std::function<void()>* framePauseOverride = nullptr;

// The animation is paced by this pause alone; drawing time is not measured.
void FramePause() {
    if (framePauseOverride != nullptr) {
        (*framePauseOverride)();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

int Length(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

ScopedCreditsFramePause::ScopedCreditsFramePause(std::function<void()> pause)
    : pause_(std::move(pause)), previous_(std::exchange(framePauseOverride, &pause_)) {}

ScopedCreditsFramePause::~ScopedCreditsFramePause() { framePauseOverride = previous_; }

void ShowCredits() {
    Platform::Console& console = Platform::CurrentConsole();
    console.Clear();
    console.SetCursorVisible(false);
    const int width = console.WindowWidth();
    const int height = console.WindowHeight();
    // The title sits near the middle but never above row 1, with the credit line two rows lower
    // and the tagline two below that, each capped near the bottom. For example, a height of 30
    // gives rows 13, 15 and 17.
    int r1 = std::max(height / 2 - 2, 1);
    int r2 = std::min(height - 4, r1 + 2);
    int r3 = std::min(height - 3, r2 + 2);
    const auto centre = [width](std::string_view text) { return std::max((width - Length(text)) / 2, 0); };
    const int c1 = centre(kTitle);
    const int c2 = centre(kCreditLine);
    const int c3 = centre(kTagline);
    // The step is one column per frame below 180 columns and two from 180, so a wide window takes
    // fewer frames.
    const int step = std::max(width / 90, 1);

    const auto drawTitle = [&](int row, int x) { BlitRowClipped(row, kTitle, x, ConsoleColor::Cyan); };
    const auto drawCredit = [&](int row, int x) { BlitRowClipped(row, kCreditLine, x, ConsoleColor::Magenta); };
    const auto drawTagline = [&](int row) { BlitRowClipped(row, kTagline, c3, ConsoleColor::Gray); };

    // The title starts fully off the left edge, and only its visible part is drawn. With a step of
    // 2 the last frame can stop short of c1, so the title is drawn at c1 afterwards.
    int x = -Length(kTitle);
    do {
        drawTitle(r1, x);
        FramePause();
        x += step;
    } while (x <= c1);
    drawTitle(r1, c1);
    BeepSafe(740, 120);

    x = width;
    do {
        drawCredit(r2, x);
        FramePause();
        x -= step;
    } while (x >= c2);
    drawCredit(r2, c2);
    BeepSafe(622, 120);

    // The tagline rises one row per frame from the bottom row, and the row it left is cleared
    // behind it.
    for (int y = height - 1; y >= r3; --y) {
        drawTagline(y);
        if (y < height - 1) {
            ClearLine(y + 1);
        }
        FramePause();
    }
    drawTagline(r3);
    BeepSafe(523, 140);

    // Each frame moves every row not yet at its target (1, 2, 3) up by one, then clears only the
    // rows that were left, so the rows can finish on different frames.
    while (r1 > 1 || r2 > 2 || r3 > 3) {
        const int from1 = r1;
        const int from2 = r2;
        const int from3 = r3;
        r1 -= r1 > 1 ? 1 : 0;
        r2 -= r2 > 2 ? 1 : 0;
        r3 -= r3 > 3 ? 1 : 0;
        drawTitle(r1, c1);
        drawCredit(r2, c2);
        drawTagline(r3);
        for (const auto& [from, to] : {std::pair{from1, r1}, std::pair{from2, r2}, std::pair{from3, r3}}) {
            if (from != to) {
                ClearLine(from);
            }
        }
        FramePause();
    }

    // The block never stands above row 5, below the top rows. As it rises, ClearLine(y + 2) wipes
    // the row its second line left.
    const int blockTop = std::max((height - 2) / 2, 5);
    const auto drawWebBlock = [&](int row) {
        BlitRowClipped(row, kWebLabel, centre(kWebLabel), ConsoleColor::Yellow);
        BlitRowClipped(row + 1, kWebAddress, centre(kWebAddress), ConsoleColor::White);
    };
    for (int y = height; y >= blockTop; --y) {
        drawWebBlock(y);
        if (y < height) {
            ClearLine(y + 2);
        }
        FramePause();
    }
    drawWebBlock(blockTop);
    BeepSafe(880, 120);

    // A window narrowed and widened again during the animation lost what lay right of it on the
    // rows drawn meanwhile: the final screen is drawn whole once more.
    drawTitle(r1, c1);
    drawCredit(r2, c2);
    drawTagline(r3);
    drawWebBlock(blockTop);
    BlitRowClipped(height - 2, kPrompt, centre(kPrompt), ConsoleColor::DarkYellow);
    // Any key ends the screen; the key itself is not used.
    console.ReadKey();
    console.SetCursorVisible(true);
}

}  // namespace Program
