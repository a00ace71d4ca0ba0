// From a ramp faded again and again, as drivers of different rounding would
// return it, to the number of fades that settles every value, or to none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "render/trails/fade_settling.h"

namespace {

constexpr int kWidth = 256;
constexpr int kRows = 4;
constexpr int kFades = 64;

// What a driver makes of a channel value at a place in the ramp.
using Fade = std::function<int(int value, int x, int row, int channel)>;

// The ramp as the measurement writes it, faded `fades` times by `fade`.
std::vector<std::vector<unsigned char>> fadedRamp(const Fade& fade, int fades = kFades)
{
    std::vector<unsigned char> pixels;
    for (int row = 0; row < kRows; ++row)
        for (int x = 0; x < kWidth; ++x)
            for (int channel = 0; channel < 3; ++channel)
                pixels.push_back(static_cast<unsigned char>((x + 67 * row + 85 * channel) & 255));
    std::vector<std::vector<unsigned char>> readings{pixels};
    for (int step = 0; step < fades; ++step) {
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int pixel = static_cast<int>(i / 3);
            pixels[i] = static_cast<unsigned char>(fade(pixels[i], pixel % kWidth, pixel / kWidth, i % 3));
        }
        readings.push_back(pixels);
    }
    return readings;
}

int roundToNearest(int value, int, int, int)
{
    return static_cast<int>(std::floor(value * 0.8 + 0.5));
}

int truncateTowardsZero(int value, int, int, int)
{
    return value * 4 / 5;
}

}  // namespace

TEST(FadeSettling, DriverBehavioursGiveTheirCountOrFadeEverything)
{
    struct Case {
        const char* driver;
        Fade fade;
        std::optional<int> expected;
    } cases[] = {
        // 255, 204, 163, ... 4, 3, 2: and 2 * 0.8 rounds back to 2.
        {"round to nearest", roundToNearest, 21},
        // 255, 204, 163, ... 2, 1, 0.
        {"truncateTowardsZero", truncateTowardsZero, 21},
        {"a fade that changes nothing", [](int v, int, int, int) { return v; }, 0},
        // Rounding up: 1 and 2 go on swapping places for ever.
        {"a value that never settles",
         [](int v, int x, int r, int c) { return v == 1   ? 2
                                                 : v == 2 ? 1
                                                          : roundToNearest(v, x, r, c); },
         std::nullopt},
        // Ordered dithering: the same value fades by one more or less by place.
        {"dithered by place",
         [](int v, int x, int r, int) { return static_cast<int>(v * 0.8 + ((x + r) % 2 ? 0.75 : 0.25)); },
         std::nullopt},
        {"one channel rounds otherwise",
         [](int v, int x, int r, int c) {
             return c == 1 ? truncateTowardsZero(v, x, r, c) : roundToNearest(v, x, r, c);
         },
         21},
        // Rounds otherwise at a few places only: rare, and still caught.
        {"depends on the place now and then",
         [](int v, int x, int r, int c) {
             return roundToNearest(v, x, r, c) - (x % 7 == 0 && v > 100 ? 1 : 0);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        EXPECT_EQ(fadesUntilSettled(fadedRamp(c.fade), 3), c.expected);
    }
}

TEST(FadeSettling, TooFewFadesOrMalformedReadingsFadeEverything)
{
    // Settled at the very last fade: not seen to stay put.
    EXPECT_EQ(fadesUntilSettled(fadedRamp(roundToNearest, 21), 3), std::nullopt);
    EXPECT_EQ(fadesUntilSettled(fadedRamp(roundToNearest, 22), 3), std::nullopt);
    EXPECT_EQ(fadesUntilSettled(fadedRamp(roundToNearest, 23), 3), 21);

    std::vector<std::vector<unsigned char>> uneven = fadedRamp(roundToNearest);
    uneven[5].pop_back();
    EXPECT_EQ(fadesUntilSettled(uneven, 3), std::nullopt);
    EXPECT_EQ(fadesUntilSettled({}, 3), std::nullopt);
    EXPECT_EQ(fadesUntilSettled({{}, {}, {}}, 3), std::nullopt);
    EXPECT_EQ(fadesUntilSettled(fadedRamp(roundToNearest), 0), std::nullopt);
    EXPECT_EQ(fadesUntilSettled({{1, 2}, {1, 2}, {1, 2}}, 3), std::nullopt) << "not whole pixels";
}

TEST(FadeSettling, OnlyAFadeThatKeepsFourFifthsOfEveryValueIsTheFramesFade)
{
    struct Case {
        const char* driver;
        Fade fade;
        bool framesFade;
    } cases[] = {
        {"round to nearest", roundToNearest, true},
        {"truncate towards zero", truncateTowardsZero, true},
        {"round up", [](int v, int, int, int) { return static_cast<int>(std::ceil(v * 0.8)); }, true},
        // What the fade quad does with blending off: black at once.
        {"blending off", [](int, int, int, int) { return 0; }, false},
        {"a fade that changes nothing", [](int v, int, int, int) { return v; }, false},
        {"fades to half", [](int v, int, int, int) { return v / 2; }, false},
        {"two steps off for a bright value",
         [](int v, int x, int r, int c) { return v == 200 ? 158 : roundToNearest(v, x, r, c); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        EXPECT_EQ(everyFadeKeepsShare(fadedRamp(c.fade), 0.8), c.framesFade);
    }
    EXPECT_FALSE(everyFadeKeepsShare({}, 0.8)) << "no readings";
    EXPECT_FALSE(everyFadeKeepsShare({{255, 255}, {204}}, 0.8)) << "readings of different sizes";
}
