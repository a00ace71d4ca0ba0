#include "app/main_window.h"

#include <GL/freeglut.h>

#include "app/platform.h"
#include "app/view_state.h"
#include "controls/controls.h"
#include "render/frame.h"
#include "sim/step.h"

namespace {

// Nobody sees a frame of a hidden (minimised, unmapped) or wholly covered
// window, so then there is no idle handler: no tick and no frame, and GLUT's loop
// sleeps until an event comes. Once any part shows again the cloud goes on from
// where it was.
void onWindowStatus(int status)
{
    const bool seen = status == GLUT_FULLY_RETAINED || status == GLUT_PARTIALLY_RETAINED;
    glutIdleFunc(seen ? onIdle : nullptr);
}

}  // namespace

void createMainWindow()
{
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(kWindowX, kWindowY);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(kWindowTitle);
    useFrameOutput({glutSwapBuffers, glutPostRedisplay});
    describeTopLevelWindow(findOwnTopLevelWindow(kWindowTitle));
    glutSetCursor(GLUT_CURSOR_NONE);
    // Frames follow the display's refresh where the driver can pace them, so
    // that the motion is smooth and the GPU does not run flat out.
    requestSwapInterval(1);
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutKeyboardFunc(onKeyboard);
    glutIdleFunc(onIdle);
    glutWindowStatusFunc(onWindowStatus);
}

void restyleMainWindow()
{
    // The window is looked up afresh for each change.
    stripWindowFrame(findOwnTopLevelWindow(kWindowTitle));
    placeWindowOnTop(findOwnTopLevelWindow(kWindowTitle), windowWidth, windowHeight);
    coverOtherMonitors(findOwnTopLevelWindow(kWindowTitle));
    keepKeyboard(findOwnTopLevelWindow(kWindowTitle));
}
