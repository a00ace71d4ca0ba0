/*
 * Picks the target afresh on every call, so GLUT is bypassed while a host window is open.
 */
#include "app/frame_target.h"

#include <GL/freeglut.h>

#include "app/host_window.h"

void swapFrameBuffers()
{
    if (hostWindowIsOpen())
        swapHostWindowBuffers();
    else
        glutSwapBuffers();
}

void requestRedisplay()
{
    if (hostWindowIsOpen())
        requestHostRedisplay();
    else
        glutPostRedisplay();
}
