#include "app/main_window.h"

#include <GL/freeglut.h>

#include "app/platform.h"
#include "app/view_state.h"
#include "controls/controls.h"
#include "render/frame.h"
#include "sim/step.h"

void createMainWindow()
{
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(kWindowX, kWindowY);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(kWindowTitle);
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
}

void restyleMainWindow()
{
    // The window is looked up afresh for each change.
    stripWindowFrame(findOwnTopLevelWindow(kWindowTitle));
    placeWindowOnTop(findOwnTopLevelWindow(kWindowTitle), windowWidth, windowHeight);
    keepKeyboard(findOwnTopLevelWindow(kWindowTitle));
}
