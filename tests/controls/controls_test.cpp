// The mouse and keyboard handlers called directly, with a real GLUT window behind them.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/view_state.h"
#include "controls/controls.h"
#include "render/frame.h"
#include "tests/support/seeded_scene_test.h"

using ControlsTest = SeededSceneTest;

// The press sets the reference point, and each move then turns the view by the distance from the
// last point and becomes the new reference itself.
TEST_F(ControlsTest, DragTurnsOneDegreePerPixel)
{
    onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 50);
    EXPECT_EQ(view.lastPointerX, 100);
    EXPECT_EQ(view.lastPointerY, 50);
    EXPECT_EQ(view.rotationX, 0.0f) << "a press alone turns nothing";

    startCountingDisplays();
    onMotion(130, 40);  // right 30, up 10
    EXPECT_EQ(view.rotationY, 30.0f);
    EXPECT_EQ(view.rotationX, -10.0f);
    // Counted from (130, 40), not from the press: 90 - 130 takes rotationY from 30 to -10, and 400
    // - 40 takes rotationX from -10 to 350.
    onMotion(90, 400);
    EXPECT_EQ(view.rotationY, -10.0f);
    EXPECT_EQ(view.rotationX, 350.0f) << "angles are never wrapped";
    EXPECT_EQ(view.lastPointerX, 90);
    EXPECT_EQ(view.lastPointerY, 400);
    // Both moves come before this single pass of GLUT's event loop, so their requests for a frame
    // merge into one display.
    glutMainLoopEvent();
    EXPECT_EQ(countedDisplays(), 1) << "a drag asks for a new frame";

    // Any button, and a release, only moves the reference point.
    onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, 0, 0);
    // Five degrees each way from (0, 0). Counted from the old point (90, 400), the angles would be
    // -95 and -45.
    onMotion(5, 5);
    EXPECT_EQ(view.rotationY, -5.0f);
    EXPECT_EQ(view.rotationX, 355.0f);
}

TEST_F(ControlsTest, KeysToggleTheirFlagsAndNothingElseReacts)
{
    const std::vector<Particle> layout = records;
    // Upper-case letters and the codes that Ctrl+B, Ctrl+F and Ctrl+R send must not pass for the
    // toggles.
    for (unsigned char key : {'B', 'F', 'R', 'x', '\x02', '\x06', '\x12', '\r', '1'}) {
        onKeyboard(key, 0, 0);
        EXPECT_TRUE(view.running);
        EXPECT_FALSE(view.showBox);
        EXPECT_FALSE(view.fogOn);
        // The flag reaches OpenGL's state only when a frame is drawn, so each check of GL_FOG
        // needs a display first.
        onDisplay();
        EXPECT_FALSE(glIsEnabled(GL_FOG));
    }
    EXPECT_EQ(std::memcmp(layout.data(), records.data(), sizeof(Particle) * kParticleCount), 0);

    onKeyboard(' ', 0, 0);
    EXPECT_FALSE(view.running);
    onKeyboard('b', 0, 0);
    EXPECT_TRUE(view.showBox);
    // The fog key switches the fog of the frames that follow.
    onKeyboard('f', 0, 0);
    EXPECT_TRUE(view.fogOn);
    onDisplay();
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    onKeyboard('f', 0, 0);
    EXPECT_FALSE(view.fogOn);
    onDisplay();
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    onKeyboard(' ', 0, 0);
    onKeyboard('b', 0, 0);
    EXPECT_TRUE(view.running);
    EXPECT_FALSE(view.showBox);

    // Gives the reseed a speed to clear, so that the loop below can't pass on speeds that were
    // merely left alone.
    records[0].vx = 1.0f;
    onKeyboard('r', 0, 0);
    EXPECT_NE(std::memcmp(layout.data(), records.data(), sizeof(Particle) * kParticleCount), 0);
    for (const Particle& p : records)
        EXPECT_EQ(p.vx, 0.0f);
    EXPECT_TRUE(view.running) << "a reseed leaves the pause state alone";
}
