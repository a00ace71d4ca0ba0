#include "app/main_window.h"

#include <GL/freeglut.h>

#include "app/frame_pace.h"
#include "app/platform.h"
#include "app/view_state.h"
#include "base/frame_output.h"
#include "base/frame_rest.h"
#include "base/program_strings.h"
#include "controls/controls.h"
#include "render/frame.h"
#include "sim/idle.h"

namespace {

// The program's own window as its handlers see it, one process-wide value;
// each field starts at its start value.
struct MainWindow {
    bool seen = true;  // whether any part of it shows
    FramePace pace;
    double monitorRefreshHz = 0.0;  // as last read, 0 for none reported
    // A frame's wait for its time is under way: the idle handler is off and a
    // GLUT timer brings it back.
    bool waitingForFrameTime = false;
    // The idle handler has run this frame's tick: the next drawing is its frame.
    bool frameTicked = false;
    int framesSinceRefreshRead = 0;
};
MainWindow mainWindow;
// How often the monitor's rate is read again, in frames (some seconds): the
// window may have moved to another monitor, or the mode changed.
constexpr int kFramesBetweenRefreshReads = 300;

// The size or the monitor changed: the pace follows the monitor's rate, and
// the swaps are watched afresh once the change is done.
void paceChanged()
{
    mainWindow.monitorRefreshHz = displayRefreshRate();
    mainWindow.framesSinceRefreshRead = 0;
    framePaceChanged(mainWindow.pace, mainWindow.monitorRefreshHz, PaceClock::now());
}

void followMonitorRate()
{
    if (++mainWindow.framesSinceRefreshRead < kFramesBetweenRefreshReads)
        return;
    mainWindow.framesSinceRefreshRead = 0;
    if (displayRefreshRate() != mainWindow.monitorRefreshHz)
        paceChanged();
}

void onPacedIdle();

// Without an idle handler there is no tick and no frame, and GLUT's loop sleeps
// until an event comes (or, while a frame waits for its time, until its timer).
void chooseIdleHandler()
{
    const bool framesWanted = mainWindow.seen && !pictureResting() && !mainWindow.waitingForFrameTime;
    glutIdleFunc(framesWanted ? onPacedIdle : nullptr);
}

void onFrameTime(int)
{
    mainWindow.waitingForFrameTime = false;
    chooseIdleHandler();
}

void startFrame(PaceClock::time_point now)
{
    frameStarted(mainWindow.pace, now);
    followMonitorRate();
    mainWindow.frameTicked = true;
    onIdle();  // the tick, and the request to draw its frame
}

// One tick and one frame, when the frame's time has come. Until then GLUT's
// loop waits in its wait for the window's events, so that keys, drags and
// exposures are answered at once while the frame waits.
void onPacedIdle()
{
    const PaceClock::time_point now = PaceClock::now();
    const int wait = millisecondsUntilNextFrame(mainWindow.pace, false, now);
    if (wait > 0) {
        mainWindow.waitingForFrameTime = true;
        glutIdleFunc(nullptr);
        glutTimerFunc(static_cast<unsigned>(wait), onFrameTime, 0);
        return;
    }
    startFrame(now);
}

// GLUT asks for a drawing after each tick, and by itself on an exposure and
// after each new size: a window dragged larger gets one every few
// milliseconds. Those are drawn as the pace allows, never two in a refresh.
void onPacedDisplay()
{
    if (mainWindow.frameTicked) {
        mainWindow.frameTicked = false;
        onDisplay();
        return;
    }
    const PaceClock::time_point now = PaceClock::now();
    switch (frameDueAt(mainWindow.pace, true, now)) {
    case PacedFrame::kWithTick:
        startFrame(now);  // its drawing comes at once
        break;
    case PacedFrame::kWithoutTick:
        redrawStarted(mainWindow.pace, now);
        onDisplay();
        break;
    case PacedFrame::kNone:
        // The frame whose time comes next draws it; at rest, frames come again for it.
        if (pictureResting())
            pictureChanged();
        break;
    }
}

// A new size may change how the driver swaps.
void onWindowReshape(int width, int height)
{
    paceChanged();
    onReshape(width, height);
}

// Nobody sees a frame of a hidden (minimised, unmapped) or wholly covered
// window, so then the loop rests. Once any part shows again the cloud goes on
// from where it was, and what shows is drawn again.
void onWindowStatus(int status)
{
    mainWindow.seen = status == GLUT_FULLY_RETAINED || status == GLUT_PARTIALLY_RETAINED;
    if (mainWindow.seen)
        pictureChanged();
    chooseIdleHandler();
}

}  // namespace

void createMainWindow()
{
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(kWindowX, kWindowY);
    glutInitWindowSize(view.windowWidth, view.windowHeight);
    glutCreateWindow(kWindowTitle);
    useFrameOutput({glutSwapBuffers, glutPostRedisplay, chooseIdleHandler});
    describeTopLevelWindow(findOwnTopLevelWindow(kWindowTitle));
    glutSetCursor(GLUT_CURSOR_NONE);
    glutDisplayFunc(onPacedDisplay);
    glutReshapeFunc(onWindowReshape);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutKeyboardFunc(onKeyboard);
    chooseIdleHandler();
    glutWindowStatusFunc(onWindowStatus);
}

void restyleMainWindow()
{
    // The window is looked up afresh for each change.
    stripWindowFrame(findOwnTopLevelWindow(kWindowTitle));
    placeWindowOnTop(findOwnTopLevelWindow(kWindowTitle), view.windowWidth, view.windowHeight);
    coverOtherMonitors(findOwnTopLevelWindow(kWindowTitle));
    keepKeyboard(findOwnTopLevelWindow(kWindowTitle));
}

void paceMainWindow(bool swapControlTaken)
{
    mainWindow.monitorRefreshHz = displayRefreshRate();
    restartFramePace(mainWindow.pace, mainWindow.monitorRefreshHz, swapControlTaken);
}
