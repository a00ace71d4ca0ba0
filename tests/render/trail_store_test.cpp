// Trails kept in the back buffer and kept in a texture give the same picture;
// the texture keeps them even where a swap leaves the back buffer undefined.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/view_state.h"
#include "render/frame.h"
#include "render/frame_rate_line.h"
#include "render/render_testing.h"
#include "tests/support/program_state.h"
#include "tests/support/seam_guard.h"
#include "render/trails/driver_probe.h"
#include "render/trails/trails_testing.h"
#include "sim/particles_testing.h"
#include "sim/step.h"
#include "sim/tick_fast.h"
#include "tests/support/gl_window.h"
#include "tests/support/trail_printers.h"
#include "tests/support/image_compare.h"

namespace {

constexpr int kWidth = 401;
constexpr int kHeight = 301;
constexpr int kCentreX = 200;
constexpr int kCentreY = 150;

class TrailStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startFreshScene(kWidth, kHeight);
        useHiddenParticles();
    }
    void TearDown() override
    {
        resetProgramState();
        endScene();
        onReshape(kWidth, kHeight);
        useHiddenParticles();
    }

    // Changes only where trails are kept; the other options stay at their defaults.
    static void useTrailKeeping(TrailKeeping keeping)
    {
        TrailOptions options;
        options.keeping = keeping;
        useTrailOptions(options);
    }

    // Frames of the program's first layout in motion, from black.
    std::vector<GLubyte> trailsAfterFrames(TrailKeeping keeping, int frames, bool frameRateShown = false)
    {
        useTrailKeeping(keeping);
        showFrameRateLine(frameRateShown);
        std::vector<Particle> set(kParticleCount);
        particles = set.data();
        resetRandomGenerator();
        seedAllParticles();
        for (int tick = 0; tick < 150; ++tick)
            tickAllParticles();  // fast enough to leave visible trails
        onReshape(kWidth, kHeight);
        for (int frame = 0; frame < frames; ++frame) {
            for (int tick = 0; tick < 5; ++tick)
                tickAllParticles();
            onDisplay();
        }
        std::vector<GLubyte> image = frontImage();
        useHiddenParticles();
        showFrameRateLine(false);
        return image;
    }

    // Paints the back buffer white, as a swap that leaves it undefined might.
    static void spoilBackBuffer()
    {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The clear colour is lasting GL state: left white, it would tint a later clear that
        // relies on black.
        glClearColor(0, 0, 0, 0);
    }
};

}  // namespace

TEST_F(TrailStoreTest, XvfbKeepsTheBackBufferAndTheMarksAreClearedAfterwards)
{
    // Its swap copies the back buffer into the window and leaves it as it was.
    EXPECT_EQ(probeDriver(frameViewNow(), kFadeTileSize).backBuffer, BackBufferAfterSwap::kShownFrame);
    ASSERT_TRUE(driverFindings().has_value());
    EXPECT_EQ(driverFindings()->backBuffer, BackBufferAfterSwap::kShownFrame)
        << "the first reshape chose the back buffer";
    onReshape(kWidth, kHeight);
    onDisplay();
    for (Rgb pixel : {frontPixel(0, 0), backPixel(0, 0)}) {
        EXPECT_EQ(pixel.r + pixel.g + pixel.b, 0);
    }
}

TEST_F(TrailStoreTest, BothKeepingsGiveTheSamePicture)
{
    // One plain view, and one with box, fog and a turned scene, so that the keepings are also
    // compared with more drawing state in play.
    struct Case {
        bool box, fog;
        float rotationX, rotationY;
    } cases[] = {{false, false, 0.0f, 0.0f}, {true, true, 25.0f, -40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        view.showBox = c.box;
        view.rotationX = c.rotationX;
        view.rotationY = c.rotationY;
        view.fogOn = c.fog;
        const std::vector<GLubyte> backBuffer = trailsAfterFrames(TrailKeeping::kBackBuffer, 12);
        const std::vector<GLubyte> texture = trailsAfterFrames(TrailKeeping::kTexture, 12);
        // Two black images would also compare equal; this makes sure there is something to
        // compare.
        ASSERT_GT(litPixels(backBuffer), 3000) << "trails are on screen";
        const ImageDifference difference = compareImages(backBuffer, texture, kWidth, kHeight);
        EXPECT_EQ(difference.differingPixels, 0) << "largest change " << difference.largestChannelDelta;
    }
}

// A clock for the frame-rate line that moves on unevenly from frame to frame,
// so that the line's text changes every few frames.
double unevenClockSeconds()
{
    static int reads = 0;
    static double now = 0.0;
    now += 0.1 * (1 + reads++ % 4);
    return now;
}

// The frame-rate line is the picture without it, inverted where its text lies
// and nowhere else, however often its text changed: none of it reaches the
// trails, in either keeping.
TEST_F(TrailStoreTest, TheFrameRateLineNeverReachesTheTrails)
{
    const SeamGuard<FrameRateClock> uneven(useFrameRateClock, unevenClockSeconds);
    for (TrailKeeping keeping : {TrailKeeping::kBackBuffer, TrailKeeping::kTexture}) {
        SCOPED_TRACE(keeping == TrailKeeping::kTexture ? "texture" : "back buffer");
        const std::vector<GLubyte> without = trailsAfterFrames(keeping, 30);
        const std::vector<GLubyte> with = trailsAfterFrames(keeping, 30, true);
        ASSERT_GT(litPixels(without), 3000) << "trails are on screen";
        int inverted = 0, otherwise = 0, outsideTheBox = 0;
        for (size_t i = 0; i < with.size(); ++i) {
            const int x = static_cast<int>(i / 3) % kWidth, y = static_cast<int>(i / 3) / kWidth;
            const bool inBox = x >= kFrameRateLineLeft && x < kFrameRateLineLeft + kFrameRateLineWidth &&
                               y >= kFrameRateLineBottom && y < kFrameRateLineBottom + kFrameRateLineHeight;
            if (with[i] == without[i])
                continue;
            if (!inBox)
                ++outsideTheBox;
            else if (with[i] == 255 - without[i])
                ++inverted;
            else
                ++otherwise;
        }
        EXPECT_EQ(outsideTheBox, 0);
        EXPECT_EQ(otherwise, 0) << "a channel neither as it was nor inverted";
        EXPECT_GT(inverted, 3 * 200) << "the text shows";
    }
}

TEST_F(TrailStoreTest, TextureKeepsTrailsWhateverTheBackBufferHoldsAfterASwap)
{
    for (TrailKeeping keeping : {TrailKeeping::kTexture, TrailKeeping::kBackBuffer}) {
        SCOPED_TRACE(keeping == TrailKeeping::kTexture ? "texture" : "back buffer");
        useTrailKeeping(keeping);
        onReshape(kWidth, kHeight);
        placeTestParticle(0, 0.0f, 0.0f, 1.0f, 1.0f);
        // This first frame is drawn before any spoiling and puts the particle at full brightness
        // in the centre pixel, from which the fade is counted.
        onDisplay();
        placeTestParticle(0, 0.0f, 0.0f, 50.0f, 1.0f);  // out of sight: only its trail is left
        int expected = 255;
        for (int frame = 1; frame <= 6; ++frame) {
            spoilBackBuffer();
            onDisplay();
            const Rgb pixel = frontPixel(kCentreX, kCentreY);
            if (keeping == TrailKeeping::kTexture) {
                // One fade step keeps four fifths, and adding 2 before dividing by 5 rounds to the
                // nearest integer: 255 gives 1022 / 5 = 204, then 163, 130, 104, 83 and 66. The
                // allowance of 1 is for rounding in the drawing.
                expected = (expected * 4 + 2) / 5;
                EXPECT_NEAR(pixel.g, expected, 1) << frame;
                EXPECT_EQ(frontPixel(0, 0).g, 0) << "the corners stay black";
            } else {
                // The buffer is painted white again before each frame, so the value does not sink
                // further: 255 * 4 / 5 = 204 every time.
                EXPECT_EQ(pixel.r, 204) << "the spoiled buffer shows through, faded";
            }
        }
    }
}

TEST_F(TrailStoreTest, TextureFollowsTheWindowSize)
{
    useTrailKeeping(TrailKeeping::kTexture);
    // Goes to a smaller window and then to a larger one, so the texture has to follow a change in
    // both directions.
    for (const auto& size : {std::pair<int, int>{257, 129}, {kWidth, kHeight}}) {
        SCOPED_TRACE(size.first);
        openTestWindow(size.first, size.second);
        placeTestParticle(0, 0.0f, 0.0f, 1.0f, 1.0f);
        for (int frame = 0; frame < 2; ++frame) {
            spoilBackBuffer();
            onDisplay();
        }
        // Kept at full brightness where it stays, black from the reshape elsewhere.
        EXPECT_EQ(frontPixel(size.first / 2, size.second / 2).g, 255);
        // These corners lie at the far edges, where a texture of the wrong size would let the
        // white of the spoiled buffer through.
        EXPECT_EQ(frontPixel(size.first - 1, size.second - 1).g, 0);
        EXPECT_EQ(frontPixel(0, size.second - 1).g, 0);
    }
}
