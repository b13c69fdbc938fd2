#include "platform/text/find_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace {

TEST(FindText, FindsWhatTheStandardSearchFinds) {
    EXPECT_EQ(Platform::FindText("", ""), 0u);
    EXPECT_EQ(Platform::FindText("", "Date:"), std::string_view::npos);
    EXPECT_EQ(Platform::FindText("Date", "Date:"), std::string_view::npos);
    EXPECT_EQ(Platform::FindText("xxDate:", "Date:"), 2u);

    // Few letters, so that first and last bytes match often without the rest; needles of every
    // length around the sixteen bytes looked at together, at every place in texts of every length.
    std::mt19937 random(5);
    const auto text = [&](std::size_t size) {
        std::string made(size, ' ');
        for (char& c : made) {
            c = "ab:\n"[random() % 4];
        }
        return made;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string haystack = text(random() % 80);
        std::string needle = text(random() % 20);
        if (!haystack.empty() && random() % 2 == 0) {
            const std::size_t at = random() % haystack.size();
            needle = haystack.substr(at, random() % 20);
        }
        ASSERT_EQ(Platform::FindText(haystack, needle), std::string_view(haystack).find(needle))
            << "'" << haystack << "' / '" << needle << "'";
    }
}

}  // namespace
