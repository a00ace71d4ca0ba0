#include <gtest/gtest.h>

#include <string>

#include "app/rasterizer_threads.h"

TEST(RasterizerThreads, OneUpTo5120By2880TwoBeyondAndTheUsersCountWins)
{
    const struct {
        const char* usersSetting;
        long pixels;
        const char* expected;  // null: the variable is left as it is
    } cases[] = {
        {nullptr, 320L * 240, "1"},
        {nullptr, 800L * 600, "1"},
        {nullptr, 1920L * 1080, "1"},
        {nullptr, 2560L * 1600, "1"},
        {nullptr, 3840L * 2160, "1"},
        {nullptr, 5120L * 2880, "1"},
        {nullptr, 6016L * 3384, "2"},
        {nullptr, 7680L * 4320, "2"},
        {nullptr, 0, nullptr},  // the size is not known
        {"8", 800L * 600, nullptr},
        {"1", 3840L * 2160, nullptr},
        {"", 1920L * 1080, nullptr},  // set, though empty: still the user's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels) + " pixels, user's " +
                     (c.usersSetting != nullptr ? c.usersSetting : "(unset)"));
        const char* threads = rasterizerThreadsFor(c.usersSetting, c.pixels);
        if (c.expected == nullptr)
            EXPECT_EQ(threads, nullptr);
        else
            EXPECT_STREQ(threads, c.expected);
    }
}
