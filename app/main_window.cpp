#include "app/main_window.h"

#include <GL/freeglut.h>

#include "app/frame_rest.h"
#include "app/platform.h"
#include "app/view_state.h"
#include "controls/controls.h"
#include "render/frame.h"
#include "sim/step.h"

namespace {

bool windowSeen = true;

// Without an idle handler there is no tick and no frame, and GLUT's loop sleeps
// until an event comes.
void chooseIdleHandler()
{
    glutIdleFunc(windowSeen && !pictureResting() ? onIdle : nullptr);
}

// Nobody sees a frame of a hidden (minimised, unmapped) or wholly covered
// window, so then the loop rests. Once any part shows again the cloud goes on
// from where it was, and what shows is drawn again.
void onWindowStatus(int status)
{
    windowSeen = status == GLUT_FULLY_RETAINED || status == GLUT_PARTIALLY_RETAINED;
    if (windowSeen)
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
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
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
