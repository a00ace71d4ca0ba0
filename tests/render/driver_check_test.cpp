// The driver measurements called in whatever GL state their caller is in (GL's
// start values before the render state, as when the window system sends a
// reshape during start-up's restyling; or state a caller left wrong): each sees
// the state of the frames' fade, gives the frames' answer, and leaves the state
// as it found it. A fade unlike the frames' is refused, not counted.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "app/view_state.h"
#include "base/frame_output.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "render/trails/driver_probe.h"
#include "render/trails/trails_testing.h"
#include "tests/support/gl_window.h"
#include "tests/support/trail_printers.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The GL state that the measurements change or depend on, as numbers.
std::vector<double> stateSnapshot()
{
    std::vector<double> state;
    const auto integers = [&](GLenum pname, int count) {
        GLint values[16] = {};
        glGetIntegerv(pname, values);
        state.insert(state.end(), values, values + count);
    };
    const auto floats = [&](GLenum pname, int count) {
        GLfloat values[16] = {};
        glGetFloatv(pname, values);
        state.insert(state.end(), values, values + count);
    };
    for (GLenum capability : {GL_BLEND, GL_FOG, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_ALPHA_TEST, GL_SCISSOR_TEST,
                              GL_LIGHTING, GL_CULL_FACE, GL_DITHER, GL_POINT_SMOOTH})
        state.push_back(glIsEnabled(capability));
    for (GLenum pname : {GL_MATRIX_MODE, GL_BLEND_SRC, GL_BLEND_DST, GL_DRAW_BUFFER, GL_READ_BUFFER,
                         GL_DEPTH_WRITEMASK, GL_FRONT_FACE, GL_FOG_MODE, GL_PACK_ALIGNMENT,
                         GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_TEXTURE_BINDING_2D})
        integers(pname, 1);
    integers(GL_VIEWPORT, 4);
    integers(GL_SCISSOR_BOX, 4);
    integers(GL_COLOR_WRITEMASK, 4);
    floats(GL_COLOR_CLEAR_VALUE, 4);
    floats(GL_BLEND_COLOR, 4);
    floats(GL_CURRENT_COLOR, 4);
    floats(GL_POINT_SIZE, 1);
    floats(GL_RED_SCALE, 1);
    floats(GL_FOG_END, 1);
    floats(GL_PROJECTION_MATRIX, 16);
    floats(GL_MODELVIEW_MATRIX, 16);
    return state;
}

::testing::AssertionResult sameState(const std::vector<double>& before, const std::vector<double>& after)
{
    for (size_t i = 0; i < before.size(); ++i) {
        if (after[i] != before[i])
            return ::testing::AssertionFailure()
                   << "state value " << i << " was " << before[i] << ", is " << after[i];
    }
    return ::testing::AssertionSuccess();
}

// GL's start values where the render state sets its own: what onReshape meets
// when it runs before initRenderState.
void useGlStartValues()
{
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LINE_SMOOTH);
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Stand-ins for the driver's swap, handed to the frame output as a loop hands
// over its own: each shows the back buffer through GLUT's swap, then leaves in
// the back buffer what its kind of driver would. The images are whole windows,
// read and written in a plain state of their own, whatever state the caller
// swaps in.
struct StandInSwap {
    // Images shown earlier that come back into the back buffer, oldest first:
    // none for a swap that copies, one for two buffers exchanged, two for three
    // buffers in turn.
    std::deque<std::vector<GLubyte>> held;
    // The back buffer painted over after the swap, as where it is undefined.
    bool paintsOver = false;
};
StandInSwap standInSwap;

void beginPlainPixels()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (GLenum capability : {GL_BLEND, GL_FOG, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_ALPHA_TEST, GL_SCISSOR_TEST,
                              GL_STENCIL_TEST, GL_LIGHTING, GL_DITHER})
        glDisable(capability);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glViewport(0, 0, view.windowWidth, view.windowHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelTransferf(GL_RED_SCALE, 1.0f);
    glPixelZoom(1.0f, 1.0f);
    for (GLenum matrix : {GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(matrix);
        glPushMatrix();
        glLoadIdentity();
    }
}

void endPlainPixels()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

std::vector<GLubyte> backImage()
{
    std::vector<GLubyte> image(static_cast<size_t>(view.windowWidth) * view.windowHeight * 3);
    beginPlainPixels();
    glReadPixels(0, 0, view.windowWidth, view.windowHeight, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    endPlainPixels();
    return image;
}

void putBackImage(const std::vector<GLubyte>& image)
{
    beginPlainPixels();
    glRasterPos2f(-1.0f, -1.0f);
    glDrawPixels(view.windowWidth, view.windowHeight, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    endPlainPixels();
}

void swapThroughStandIn()
{
    const std::vector<GLubyte> shown = backImage();
    glutSwapBuffers();
    if (!standInSwap.held.empty()) {
        putBackImage(standInSwap.held.front());
        standInSwap.held.pop_front();
        standInSwap.held.push_back(shown);
    }
    if (standInSwap.paintsOver)
        putBackImage(std::vector<GLubyte>(shown.size(), 255));
}

class DriverCheckTest : public ::testing::Test {
protected:
    void SetUp() override { startFreshScene(kWidth, kHeight); }
    void TearDown() override
    {
        glBlendEquation(GL_FUNC_ADD);
        initRenderState();
        endScene();
        onReshape(kWidth, kHeight);
    }
};

}  // namespace

TEST_F(DriverCheckTest, MeasurementsInAnyStateGiveTheFramesAnswersAndLeaveTheStateAsFound)
{
    struct Case {
        const char* state;
        std::function<void()> set;
    } cases[] = {
        {"GL's start values, before the render state", useGlStartValues},
        {"blending off, fog on (the user's too), texturing on, depth test and writes off",
         [] {
             view.fogOn = true;
             glDisable(GL_BLEND);
             glEnable(GL_FOG);
             glFogf(GL_FOG_START, -10.0f);
             glFogf(GL_FOG_END, -5.0f);
             glEnable(GL_TEXTURE_2D);
             glDisable(GL_DEPTH_TEST);
             glDepthMask(GL_FALSE);
         }},
        {"other blend factors, nothing written, a scissor, the projection matrix current",
         [] {
             glBlendFunc(GL_ONE, GL_ONE);
             glBlendColor(0.1f, 0.2f, 0.3f, 0.4f);
             glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_FALSE);
             glEnable(GL_SCISSOR_TEST);
             glScissor(100, 100, 10, 10);
             glClearColor(0.5f, 0.0f, 0.5f, 1.0f);
             glDrawBuffer(GL_FRONT);
             glMatrixMode(GL_PROJECTION);
             glTranslatef(0.3f, 0.1f, 0.0f);
         }},
        {"lighting on, clockwise front faces, pixel transfer scaled, odd packing",
         [] {
             glEnable(GL_LIGHTING);
             glFrontFace(GL_CW);
             glEnable(GL_POINT_SMOOTH);
             glPointSize(3.0f);
             glPixelTransferf(GL_RED_SCALE, 0.5f);
             glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
             glPixelStorei(GL_PACK_ALIGNMENT, 8);
             glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        initRenderState();
        c.set();
        const std::vector<double> before = stateSnapshot();
        const DriverFindings found = probeDriver(frameViewNow(), kFadeTileSize);
        // Xvfb's swap copies the back buffer into the window and leaves it as it was.
        EXPECT_EQ(found.backBuffer, BackBufferAfterSwap::kShownFrame);
        // Rounded to nearest, as the frames' fade on llvmpipe: 255, 204, 163, ... 3, 2.
        EXPECT_EQ(found.fadesUntilSettled, 21);
        EXPECT_EQ(found.pointTileSize, kFadeTileSize);
        EXPECT_TRUE(sameState(before, stateSnapshot()));
        view.fogOn = false;
        glMatrixMode(GL_MODELVIEW);
        glDrawBuffer(GL_BACK);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
        glDisable(GL_LIGHTING);
        glDisable(GL_POINT_SMOOTH);
        glFrontFace(GL_CCW);
        glPixelTransferf(GL_RED_SCALE, 1.0f);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
}

TEST_F(DriverCheckTest, TheFirstReshapeBeforeTheRenderStateMeasuredTheFramesCount)
{
    // The test window's first reshape runs before initRenderState, in the order
    // of start-up when the window system sends the size during the restyling.
    ASSERT_TRUE(driverFindings().has_value());
    EXPECT_EQ(driverFindings()->backBuffer, BackBufferAfterSwap::kShownFrame);
    EXPECT_EQ(driverFindings()->fadesUntilSettled, 21);
    EXPECT_EQ(driverFindings()->pointTileSize, kFadeTileSize);
}

// What the back buffer holds after a swap is told from what each kind of swap
// leaves there: the image itself after one that copies, the one before after
// two buffers exchanged, and neither after three buffers in turn or a buffer
// painted over.
TEST_F(DriverCheckTest, TheBackBufferAfterASwapIsWhatEachKindOfSwapLeaves)
{
    const std::vector<GLubyte> black(static_cast<size_t>(kWidth) * kHeight * 3, 0);
    const struct {
        const char* swap;
        int held;
        bool paintsOver;
        BackBufferAfterSwap answer;
    } cases[] = {
        {"copies", 0, false, BackBufferAfterSwap::kShownFrame},
        {"exchanges two buffers", 1, false, BackBufferAfterSwap::kFrameBefore},
        {"turns three buffers", 2, false, BackBufferAfterSwap::kLost},
        {"paints the back buffer over", 0, true, BackBufferAfterSwap::kLost},
    };
    const FrameOutput driversOwn = frameOutput;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swap);
        standInSwap = StandInSwap{std::deque<std::vector<GLubyte>>(c.held, black), c.paintsOver};
        useFrameOutput({swapThroughStandIn, driversOwn.postRedisplay, driversOwn.restChanged});
        EXPECT_EQ(probeDriver(frameViewNow(), kFadeTileSize).backBuffer, c.answer);
        useFrameOutput(driversOwn);
    }
}

TEST_F(DriverCheckTest, AFadeUnlikeTheFramesIsRefusedSoTheWholeWindowIsFaded)
{
    // A blend equation the frames never use: the fade keeps the brighter of the
    // two, darkens nothing, and "settles" at once.
    glBlendEquation(GL_MAX);
    const DriverFindings unlike = probeDriver(frameViewNow(), kFadeTileSize);
    EXPECT_EQ(unlike.fadesUntilSettled, std::nullopt);
    EXPECT_EQ(unlike.pointTileSize, 0);
    glBlendEquation(GL_FUNC_ADD);
    EXPECT_EQ(probeDriver(frameViewNow(), kFadeTileSize).fadesUntilSettled, 21)
        << "the control: the same measurement with the frames' equation";
}

namespace {

// Every fade that brings 255 down to where it stays, and more.
constexpr int kRampFades = 64;

using FadeWayTest = DriverCheckTest;

FadeWay constantColour(float keptShare)
{
    FadeWay way = driverFindings()->fadeWay;
    way.keptShare = keptShare;
    return way;
}

}  // namespace

TEST_F(FadeWayTest, TheChosenFadeGivesTheBytesOfBlackOverTheImageOverTheWholeRamp)
{
    // Run once more under GALLIUM_DRIVER=softpipe (tests/CMakeLists.txt): make sure it is that driver.
    const char* asked = std::getenv("GALLIUM_DRIVER");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (asked != nullptr) {
        ASSERT_NE(std::strstr(renderer, asked), nullptr) << renderer;
    }
    ASSERT_TRUE(driverFindings().has_value());
    EXPECT_EQ(driverFindings()->fadeWay.blend, FadeBlend::kConstantColour)
        << renderer << ": Mesa's drivers blend the constant colour to the same bytes";
    const auto chosen = readFadedRamp(frameViewNow(), kRampFades, driverFindings()->fadeWay);
    const auto blackOverImage = readFadedRamp(frameViewNow(), kRampFades, FadeWay{});
    EXPECT_TRUE(chosen == blackOverImage);
    EXPECT_NE(blackOverImage[1], blackOverImage[0]) << "the ramp was faded";
}

TEST_F(FadeWayTest, ACandidateOneStepOffIsRefusedForBlackOverTheImage)
{
    ASSERT_EQ(driverFindings()->fadeWay.blend, FadeBlend::kConstantColour);
    const FadeWay exact = constantColour(1.0f - kFadeAlpha);
    const FadeWay darker = constantColour(1.0f - kFadeAlpha - 1.0f / 255.0f);
    const FadeWay brighter = constantColour(1.0f - kFadeAlpha + 1.0f / 255.0f);
    struct Case {
        const char* candidates;
        std::vector<FadeWay> offered;
        FadeBlend chosen;
        float keptShare;
    } cases[] = {
        {"none", {}, FadeBlend::kBlackOverImage, 1.0f - kFadeAlpha},
        {"one step darker", {darker}, FadeBlend::kBlackOverImage, 1.0f - kFadeAlpha},
        {"one step brighter", {brighter}, FadeBlend::kBlackOverImage, 1.0f - kFadeAlpha},
        {"the exact share", {exact}, FadeBlend::kConstantColour, 1.0f - kFadeAlpha},
        {"one step darker, then the exact share",
         {darker, exact},
         FadeBlend::kConstantColour,
         1.0f - kFadeAlpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.candidates);
        const FadeWay way = cheapestFadeWay(frameViewNow(), c.offered);
        EXPECT_EQ(way.blend, c.chosen);
        EXPECT_EQ(way.keptShare, c.keptShare);
    }
}
