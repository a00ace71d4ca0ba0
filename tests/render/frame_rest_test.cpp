// Paused, frames stop once the picture stands still, and what stays on screen
// is what frames drawn on and on would show: real GL (Mesa) in a real window,
// the handlers called as GLUT calls them, the picture read back as the X
// server shows it.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/view_state.h"
#include "base/frame_rest.h"
#include "controls/controls.h"
#include "render/frame.h"
#include "tests/support/program_state.h"
#include "render/trails/trails.h"
#include "render/trails/trails_testing.h"
#include "sim/idle.h"
#include "sim/step.h"
#include "tests/support/gl_window.h"
#include "tests/support/image_compare.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// Far more than any driver's settling needs.
constexpr int kMostFramesToRest = 300;
// On Xvfb, whose swap leaves the back buffer as it showed it: the 21 fades
// that settle a pixel (rounded to nearest, 255 down to 2), each drawn over the
// frame just shown, then one frame more that finds the picture unchanged.
constexpr int kFramesToRestOnXvfb = 22;

class FrameRestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startFreshScene(kWidth, kHeight);
        useSeededParticles();
    }
    void TearDown() override
    {
        resetProgramState();
        endScene();
        openTestWindow(kWidth, kHeight);
        useHiddenParticles();
    }
};

// One frame as GLUT's loop runs it while it has an idle handler.
void frame()
{
    onIdle();
    onDisplay();
}

// Frames until the frames stop asking for idle calls; how many it took, or -1
// if they never stopped.
int framesUntilRest()
{
    for (int frames = 0; frames < kMostFramesToRest; ++frames) {
        if (!idleCallsRun())
            return frames;
        frame();
    }
    return idleCallsRun() ? -1 : kMostFramesToRest;
}

// The cloud moving for a while, then paused: trails all over, then the rest.
void moveThenPause()
{
    for (int i = 0; i < 80; ++i)
        frame();
    onKeyboard(kKeyPause, 0, 0);
}

// Pixels brighter than what old trails settle at.
int brightPixels(const std::vector<GLubyte>& image)
{
    int count = 0;
    for (size_t i = 0; i < image.size(); i += 3)
        count += image[i] > 30 || image[i + 1] > 30 || image[i + 2] > 30 ? 1 : 0;
    return count;
}

::testing::AssertionResult samePicture(const std::vector<GLubyte>& expected,
                                       const std::vector<GLubyte>& actual)
{
    const ImageDifference difference = compareImages(expected, actual, kWidth, kHeight);
    if (difference.differingPixels == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << difference.differingPixels << " pixels differ, by up to " << difference.largestChannelDelta;
}

}  // namespace

TEST_F(FrameRestTest, PausedFramesStopOnceSettledOnThePictureOfFramesThatGoOn)
{
    ASSERT_GT(framesUntilPictureSettles(), 0) << "the driver's probe found how many fades settle a pixel";
    const struct {
        const char* what;
        TrailKeeping keeping;
    } keepings[] = {{"back buffer", TrailKeeping::kBackBuffer}, {"texture", TrailKeeping::kTexture}};
    for (const auto& way : keepings) {
        SCOPED_TRACE(way.what);
        TrailOptions options;
        options.keeping = way.keeping;
        useTrailOptions(options);
        startFreshScene(kWidth, kHeight);
        useSeededParticles();
        moveThenPause();
        const std::vector<GLubyte> paused = frontImage();
        EXPECT_EQ(framesUntilRest(), kFramesToRestOnXvfb);
        const std::vector<GLubyte> rested = frontImage();
        EXPECT_LT(brightPixels(rested), brightPixels(paused) / 2) << "the trails have faded";

        // A drag while paused draws the turned cloud, and rests again once
        // the dots' old places have faded.
        onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
        onMotion(140, 110);
        EXPECT_TRUE(idleCallsRun());
        EXPECT_EQ(framesUntilRest(), kFramesToRestOnXvfb);
        const std::vector<GLubyte> turned = frontImage();
        EXPECT_GT(compareImages(rested, turned, kWidth, kHeight).differingPixels, 100);

        // A run that never rests shows the same picture, frame after frame.
        for (int i = 1; i <= 3 * framesUntilPictureSettles(); ++i) {
            frame();
            if (i % 10 == 0) {
                ASSERT_TRUE(samePicture(turned, frontImage())) << "frame " << i << " after the rest";
            }
        }
    }
}

TEST_F(FrameRestTest, WhatChangesThePictureBringsFramesBackAndNothingElseDoes)
{
    const struct {
        const char* what;
        std::function<void()> act;
        bool wakes;
    } cases[] = {
        {"Space", [] { onKeyboard(kKeyPause, 0, 0); }, true},
        {"b", [] { onKeyboard(kKeyBox, 0, 0); }, true},
        {"f", [] { onKeyboard(kKeyFog, 0, 0); }, true},
        {"r", [] { onKeyboard(kKeyReseed, 0, 0); }, true},
        {"a drag",
         [] {
             onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10);
             onMotion(11, 10);
         },
         true},
        {"a new size", [] { openTestWindow(kWidth - 20, kHeight); }, true},
        {"the window shown again", [] { pictureChanged(); }, true},
        {"x", [] { onKeyboard('x', 0, 0); }, false},
        {"B", [] { onKeyboard('B', 0, 0); }, false},
        {"a click", [] { onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startFreshScene(kWidth, kHeight);
        useSeededParticles();
        view.running = false;
        ASSERT_GE(framesUntilRest(), 0);
        startCountingDisplays();
        c.act();
        drainGlutEvents();
        EXPECT_EQ(idleCallsRun(), c.wakes);
        // A new size also brings the window system's own call for a frame.
        EXPECT_EQ(countedDisplays() > 0, c.wakes) << "a frame is asked for at once";
        endScene();
    }

    // Running again, frames never stop.
    startFreshScene(kWidth, kHeight);
    useSeededParticles();
    view.running = false;
    ASSERT_GE(framesUntilRest(), 0);
    onKeyboard(kKeyPause, 0, 0);
    for (int i = 0; i < 3 * framesUntilPictureSettles(); ++i)
        frame();
    EXPECT_TRUE(idleCallsRun());
}
