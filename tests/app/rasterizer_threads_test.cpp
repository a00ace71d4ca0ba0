/*
 * Runs a table of user's setting, pixel count and processor count through rasterizerThreadsFor and
 * compares the text it returns, or the null that leaves the variable alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/rasterizer_threads.h"

TEST(RasterizerThreads, OneUpTo5120By2880TwoBeyondTheDefaultOnTwoProcessorsAndTheUsersCountWins)
{
    // With 15 processors, 5120 x 2880 (14,745,600 pixels) still expects "1" and 6016 x 3384
    // (20,358,144) expects "2"; no row pins a size between them.
    const struct {
        const char* usersSetting;
        long pixels;
        int processors;
        const char* expected;  // null: the variable is left as it is
    } cases[] = {
        {nullptr, 320L * 240, 15, "1"},
        {nullptr, 800L * 600, 15, "1"},
        {nullptr, 1920L * 1080, 15, "1"},
        {nullptr, 2560L * 1600, 15, "1"},
        {nullptr, 3840L * 2160, 15, "1"},
        {nullptr, 5120L * 2880, 15, "1"},
        {nullptr, 6016L * 3384, 15, "2"},
        {nullptr, 7680L * 4320, 15, "2"},
        {nullptr, 0, 15, nullptr},  // the size is not known
        {nullptr, 1920L * 1080, 3, "1"},
        {nullptr, 1920L * 1080, 2, nullptr},  // the renderer's own two, as cheap
        {nullptr, 3840L * 2160, 1, nullptr},
        {nullptr, 1920L * 1080, 0, nullptr},  // not known
        {"8", 800L * 600, 15, nullptr},
        {"1", 3840L * 2160, 15, nullptr},
        {"", 1920L * 1080, 15, nullptr},  // set, though empty: still the user's
    };
    for (const auto& c : cases) {
        // An unset setting is null, which must not be appended to a std::string, so the trace
        // substitutes a word.
        SCOPED_TRACE(std::to_string(c.pixels) + " pixels, " + std::to_string(c.processors) +
                     " processors, user's " + (c.usersSetting != nullptr ? c.usersSetting : "(unset)"));
        const char* threads = rasterizerThreadsFor(c.usersSetting, c.pixels, c.processors);
        // EXPECT_STREQ compares characters, not addresses, and a null result fails against "1"
        // without being read.
        if (c.expected == nullptr)
            EXPECT_EQ(threads, nullptr);
        else
            EXPECT_STREQ(threads, c.expected);
    }
}
