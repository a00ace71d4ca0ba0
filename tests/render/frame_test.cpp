// The picture, drawn by real GL (Mesa) into a real window and read back.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "app/view_state.h"
#include "render/frame.h"
#include "tests/support/program_state.h"
#include "render/trails/trails.h"
#include "render/trails/trails_testing.h"
#include "tests/support/gl_window.h"

namespace {

// Odd sizes put a pixel centre exactly on the projected centre of the scene.
constexpr int kWidth = 801;
constexpr int kHeight = 601;
// Pixel 400 spans 400 to 401, so its middle is 400.5, half of 801; in the same way 300.5 is half
// of 601.
constexpr int kCentreX = 400;
constexpr int kCentreY = 300;

// Tests start with the particles hidden and place the few they need, so what lights up comes from
// those sprites, the cube or a clear made by the test itself.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startFreshScene(kWidth, kHeight);
        useHiddenParticles();
    }
    void TearDown() override { endScene(); }
};

void expectPixelNear(Rgb actual, Rgb expected, int tolerance)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// Centre of the pixels brighter than a threshold, in window pixels.
std::pair<double, double> brightCentroid(const std::vector<GLubyte>& image, int width)
{
    double sumX = 0, sumY = 0, count = 0;
    // The index counts whole pixels of three bytes, row after row, so its remainder by the width
    // is the column and its quotient the row. The width passed in must be that of the image.
    for (size_t i = 0; i < image.size() / 3; ++i) {
        if (image[i * 3 + 1] > 100) {
            sumX += static_cast<double>(i % width);
            sumY += static_cast<double>(i / width);
            count += 1;
        }
    }
    // With no bright pixel there is nothing to divide by. The -1 lies outside the image and far
    // from where the sprite is expected, so a missing sprite fails the caller's check.
    return {count > 0 ? sumX / count : -1, count > 0 ? sumY / count : -1};
}

int countPixels(const std::vector<GLubyte>& image, bool (*matches)(int, int, int))
{
    int count = 0;
    for (size_t i = 0; i < image.size(); i += 3)
        count += matches(image[i], image[i + 1], image[i + 2]) ? 1 : 0;
    return count;
}

bool isGrey(int r, int g, int b)
{
    // The lower limit on red keeps out the black background and pure green sprites; the near
    // equality of the channels keeps out coloured ones, with some room for rounding.
    return r > 30 && std::abs(r - g) < 8 && std::abs(g - b) < 8;
}

bool isLit(int r, int g, int b)
{
    return r + g + b > 30;
}

}  // namespace

TEST_F(FrameTest, ParticleAtRestShowsItsMassColourAtItsCentre)
{
    struct Case {
        float mass;
        float z;  // nearer for the small one, so that it covers a few pixels
        // Mass shares the colour between green and blue: 0.2 gives 0.2 * 255 = 51 green and 0.8 *
        // 255 = 204 blue.
        Rgb expected;
    } cases[] = {
        {1.0f, 0.0f, {0, 255, 0}},
        {0.2f, 1.5f, {0, 51, 204}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        // The reshape blackens both buffers, so no faded remains of the previous case's sprite add
        // to the colour read below.
        onReshape(kWidth, kHeight);
        placeTestParticle(0, 0.0f, 0.0f, c.z, c.mass);
        onDisplay();
        expectPixelNear(frontPixel(kCentreX, kCentreY), c.expected, 1);
    }
}

TEST_F(FrameTest, RedFollowsTheProductOfTheVelocityComponents)
{
    struct Case {
        float vx, vy, vz;
        int red;
    } cases[] = {
        {1e-3f, 1e-2f, 1e-2f, 255},  // product 1e-7: full red
        {-1e-2f, 1e-2f, 1e-2f, 0},   // negative product: none however fast
        {5e-3f, 1e-2f, 1e-3f, 128},  // product 5e-8: half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.red);
        onReshape(kWidth, kHeight);
        Particle& particle = placeTestParticle(0, 0.0f, 0.0f, 0.0f, 1.0f);
        particle.vx = c.vx;
        particle.vy = c.vy;
        particle.vz = c.vz;
        onDisplay();
        expectPixelNear(frontPixel(kCentreX, kCentreY), {c.red, 255, 0}, 1);
    }
}

TEST_F(FrameTest, EachFrameKeepsFourFifthsOfThePreviousImage)
{
    for (FadeArea area : {FadeArea::kWholeWindow, FadeArea::kDrawnTiles}) {
        SCOPED_TRACE(area == FadeArea::kWholeWindow ? "whole window" : "drawn tiles");
        TrailOptions options;
        options.area = area;
        useTrailOptions(options);
        onReshape(kWidth, kHeight);
        // Start from white in both buffers; with no sprite in sight each frame only fades.
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        markDrawn(DrawnArea{{}, true});  // drawn here, not by a frame: the tiles must be told
        int roundedEachFrame = 255;
        for (int frame = 1; frame <= 12; ++frame) {
            onDisplay();
            roundedEachFrame = static_cast<int>(std::lround(roundedEachFrame * 0.8));
            const Rgb pixel = frontPixel(kCentreX, kCentreY);
            SCOPED_TRACE(frame);
            EXPECT_NEAR(pixel.g, roundedEachFrame, 1);
            EXPECT_NEAR(pixel.g, 255 * std::pow(0.8, frame), frame);
            EXPECT_EQ(pixel.r, pixel.g);
            EXPECT_EQ(frontPixel(0, 0).g, pixel.g) << "the fade covers the corners too";
            EXPECT_EQ(frontPixel(kWidth - 1, kHeight - 1).g, pixel.g);
        }
    }
    resetProgramState();
}

// A window dragged larger reshapes every few milliseconds: a reshape shows
// nothing of its own, and the trails start afresh from black in its first frame.
TEST_F(FrameTest, AReshapeSwapsNothingAndTheTrailsStartFromBlack)
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    onReshape(kWidth, kHeight);
    expectPixelNear(frontPixel(kCentreX, kCentreY), {255, 255, 255}, 0);
    expectPixelNear(backPixel(kCentreX, kCentreY), {0, 0, 0}, 0);
    onDisplay();  // no sprite in sight: only the fade
    expectPixelNear(frontPixel(kCentreX, kCentreY), {0, 0, 0}, 0);
}

// Before the probe has found how the swaps treat the back buffer, a swap may
// exchange two buffers: then the second frame after a reshape meets the image
// shown before it. The first two frames draw over black, whatever the buffer
// holds (white here); later ones keep it.
TEST_F(FrameTest, BeforeTheProbeTheFirstTwoFramesAfterAReshapeDrawOverBlack)
{
    forgetDriverFindings();
    onReshape(8, 8);  // no room for the probe
    ASSERT_FALSE(driverFindings().has_value());
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        onDisplay();
        EXPECT_EQ(frontPixel(2, 2).g > 0, frame > 2);
    }
    onReshape(kWidth, kHeight);  // the probe again
    EXPECT_TRUE(driverFindings().has_value());
}

TEST_F(FrameTest, FogDarkensFarSpritesAndLeavesNearOnes)
{
    struct Case {
        float z;  // the eye is 3 units in front of the origin
        bool fog;
        // Fog falls off linearly towards black: at distance 4 the sprite keeps (5 - 4) / (5 - 3)
        // of its green, 127.5 of 255.
        int green;
        int tolerance;
    } cases[] = {
        {-1.0f, false, 255, 1},  // distance 4, fog off
        {-1.0f, true, 128, 3},   // distance 4: half way from 3 to 5
        {1.0f, true, 255, 1},    // distance 2: nearer than the fog's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " fog " << c.fog);
        view.fogOn = c.fog;
        onReshape(kWidth, kHeight);
        placeTestParticle(0, 0.0f, 0.0f, c.z, 1.0f);
        onDisplay();
        expectPixelNear(frontPixel(kCentreX, kCentreY), {0, c.green, 0}, c.tolerance);
    }
}

TEST_F(FrameTest, ReferenceCubeIsDrawnOnlyWhenShown)
{
    view.rotationX = 20.0f;
    view.rotationY = 30.0f;
    for (bool shown : {false, true}) {
        view.showBox = shown;
        onReshape(kWidth, kHeight);
        onDisplay();
        // With the particles hidden, only the cube can give grey pixels, which is why exactly 0 is
        // expected without it.
        const int grey = countPixels(frontImage(), isGrey);
        if (shown)
            EXPECT_GT(grey, 500);
        else
            EXPECT_EQ(grey, 0);
    }
}

TEST_F(FrameTest, SpritesFaceTheViewerAtAnyRotation)
{
    onReshape(kWidth, kHeight);
    placeTestParticle(0, 0.0f, 0.0f, 0.0f, 1.0f);
    // Off the origin, this one moves and changes its distance to the eye as the scene turns, so
    // the lit area may differ by a quarter below.
    placeTestParticle(1, 0.5f, 0.3f, 0.2f, 1.0f);
    onDisplay();
    const int litUpright = countPixels(frontImage(), isLit);
    // Angles beyond a full turn count as well: 1000 is two turns and 280 degrees.
    for (const auto& angles : {std::pair<float, float>{90.0f, 0.0f}, {1000.0f, -725.5f}, {-180.0f, 270.0f}}) {
        SCOPED_TRACE(angles.first);
        view.rotationX = angles.first;
        view.rotationY = angles.second;
        onReshape(kWidth, kHeight);
        onDisplay();
        // The scene turns about the origin, so the first particle stays on the centre pixel at any
        // angle.
        expectPixelNear(frontPixel(kCentreX, kCentreY), {0, 255, 0}, 1);
        // A sprite seen edge-on or from behind would shrink or vanish.
        EXPECT_NEAR(countPixels(frontImage(), isLit), litUpright, litUpright / 4);
    }
}

TEST_F(FrameTest, WideWindowKeepsTheCloudsProportions)
{
    constexpr int kWideWidth = 1001;
    constexpr int kWideHeight = 401;
    openTestWindow(kWideWidth, kWideHeight);
    for (int axis = 0; axis < 2; ++axis) {
        onReshape(kWideWidth, kWideHeight);
        placeTestParticle(0, axis == 0 ? 0.5f : 0.0f, axis == 1 ? 0.5f : 0.0f, 0.0f, 1.0f);
        onDisplay();
        const auto [x, y] = brightCentroid(frontImage(), kWideWidth);
        const double offset = axis == 0 ? x - 500.0 : y - 200.0;
        // Half the height over the tangent of half the 45 degree view angle gives the scale,
        // divided by the eye distance 3: 0.5 * 200.5 / 0.414 / 3 = 80.7 pixels. Both axes use the
        // height; a stretched picture would put the x offset elsewhere.
        EXPECT_NEAR(offset, 0.5 * (kWideHeight / 2.0) / std::tan(22.5 * M_PI / 180.0) / 3.0, 1.0);
    }
    openTestWindow(kWidth, kHeight);
}

TEST_F(FrameTest, ZeroHeightWindowKeepsTheLastProportions)
{
    for (const auto& size : {std::pair<int, int>{1, 1}, {1, 0}, {0, 1}, {0, 0}}) {
        onReshape(size.first, size.second);
        onDisplay();  // nothing to see, and nothing to go wrong
    }
    // A height of 0 has no width to height ratio, and the real size after it must not inherit
    // anything broken from it.
    onReshape(kWidth, 0);
    onReshape(kWidth, kHeight);  // back to a real size: everything as before
    placeTestParticle(0, 0.0f, 0.0f, 0.0f, 1.0f);
    onDisplay();
    expectPixelNear(frontPixel(kCentreX, kCentreY), {0, 255, 0}, 1);
    GLdouble projection[16];
    onReshape(kWidth, 0);
    glMatrixMode(GL_PROJECTION);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The matrix mode is GL state too, so it returns to the modelview matrix after the projection
    // has been read.
    glMatrixMode(GL_MODELVIEW);
    for (double value : projection)
        EXPECT_TRUE(std::isfinite(value));
    // Elements 0 and 5 are the horizontal and vertical scales, whose quotient is the aspect ratio.
    // It must still be 801 / 601, from the last reshape that had a height.
    EXPECT_NEAR(projection[5] / projection[0], static_cast<double>(kWidth) / kHeight, 1e-6);
}
