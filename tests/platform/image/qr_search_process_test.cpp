#include "platform/image/qr_search_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "platform/errors.h"
#include "support/secure_values.h"

namespace {

using Platform::QrSearchLimits;
using Platform::SecureString;
using Search = std::optional<SecureString>;
using namespace std::chrono_literals;

const QrSearchLimits kAmpleTime{10'000ms, {}};

TEST(SearchInChildProcess, BringsBackWhatTheChildFoundOrRaised) {
    EXPECT_EQ(Platform::SearchInChildProcess([] { return Search(SecureString("abandon about")); }, kAmpleTime),
              std::optional<std::string>("abandon about"));
    EXPECT_EQ(Platform::SearchInChildProcess([] { return Search(SecureString("")); }, kAmpleTime),
              std::optional<std::string>(""));
    EXPECT_EQ(Platform::SearchInChildProcess([] { return Search(); }, kAmpleTime), std::nullopt);
    try {
        Platform::SearchInChildProcess([]() -> Search { throw Program::FormatError("Not an image."); }, kAmpleTime);
        ADD_FAILURE() << "the format error is raised again";
    } catch (const Program::FormatError& error) {
        EXPECT_STREQ(error.what(), "Not an image.");
    }
    EXPECT_THROW(Platform::SearchInChildProcess([]() -> Search { throw std::bad_alloc(); }, kAmpleTime),
                 std::bad_alloc);
}

// A search that does not end in time, that the user stops, or whose process dies finds nothing.
TEST(SearchInChildProcess, EndsASearchThatRunsOutOfTimeIsStoppedOrDies) {
    const auto forever = []() -> Search {
        for (;;) {
            std::this_thread::sleep_for(1s);
        }
    };
    EXPECT_EQ(Platform::SearchInChildProcess(forever, {200ms, {}}), std::nullopt);
    int asked = 0;
    EXPECT_EQ(Platform::SearchInChildProcess(forever, {10'000ms, [&] { return ++asked == 3; }}), std::nullopt);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Platform::SearchInChildProcess([]() -> Search { std::_Exit(3); }, kAmpleTime), std::nullopt);
    EXPECT_EQ(Platform::SearchInChildProcess([]() -> Search { std::_Exit(0); }, kAmpleTime), std::nullopt);
}

// The child takes storage for secrets while another thread of the parent keeps taking and
// releasing it: the pool's lock is never copied held into the child.
TEST(SearchInChildProcess, TheChildCanHoldSecretsWhileOtherThreadsDo) {
    std::atomic<bool> running{true};
    std::thread busy([&] {
        while (running) {
            SecureString secret(100, 'x');
            secret += "y";
        }
    });
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Platform::SearchInChildProcess([] { return Search(SecureString(50, 'w')); }, kAmpleTime),
                  std::optional<std::string>(std::string(50, 'w')));
    }
    running = false;
    busy.join();
}

}  // namespace
