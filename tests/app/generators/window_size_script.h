#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "support/test_console.h"

// Window sizes from a seeded generator, so that a script that fails can be run again as it was:
// 20 to 200 columns and 10 to 60 rows.
class WindowSizeScript {
public:
    struct Size {
        int width;
        int height;
    };

    explicit WindowSizeScript(unsigned seed) : random_(seed) {}

    Size Next() { return {Uniform(20, 200), Uniform(10, 60)}; }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937 random_;
};

// Queues script entries for a screen, each after a new window size when sizes are given.
class ResizingScript {
public:
    ResizingScript(TestConsole& console, WindowSizeScript* sizes) : console_(console), sizes_(sizes) {}

    void Resize() {
        if (sizes_ != nullptr) {
            const WindowSizeScript::Size size = sizes_->Next();
            console_.QueueResize(size.width, size.height);
        }
    }
    void Key(int code, char32_t ch) {
        Resize();
        console_.QueueKey(code, ch);
    }
    void Line(std::string line) {
        Resize();
        console_.QueueLine(std::move(line));
    }

private:
    TestConsole& console_;
    WindowSizeScript* sizes_;
};

// The "Window Too Small" screen under a generator's title, after one key has gone back: the red
// message starts row 4, broken at spaces into rows that leave the last column free, and the
// prompt follows it.
inline void ExpectWindowTooSmall(TestConsole& console, const std::string& title, const std::string& message) {
    EXPECT_EQ(console.Row(1), title);
    std::string joined;
    int row = 4;
    for (; row < 4 + 10 && console.Row(row) != "Press Any Key To Go Back..."; ++row) {
        const std::string shown = console.Row(row);
        EXPECT_LT(shown.size(), static_cast<std::size_t>(console.BufferWidth())) << row;
        EXPECT_EQ(console.ForegroundAt(0, row), Platform::ConsoleColor::Red) << row;
        joined += (joined.empty() ? "" : " ") + shown;
    }
    EXPECT_EQ(joined, message);
    EXPECT_EQ(console.Row(row), "Press Any Key To Go Back...");
    EXPECT_EQ(console.PendingInput(), 0u);
}

// The text of the first `rows` buffer rows, each followed by the foreground colour of every cell
// of the row, for comparing the screens of two runs cell by cell.
inline std::vector<std::string> ScreenSnapshot(TestConsole& console, int rows) {
    std::vector<std::string> snapshot;
    for (int row = 0; row < rows; ++row) {
        std::string colours;
        for (int column = 0; column < console.BufferWidth(); ++column) {
            colours += static_cast<char>('a' + static_cast<int>(console.ForegroundAt(column, row)));
        }
        snapshot.push_back(console.Row(row) + "|" + colours);
    }
    return snapshot;
}
