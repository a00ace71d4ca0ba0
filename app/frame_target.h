// Where frames go: GLUT's current window, or the host's window once start-up
// has opened one. The drawing and the simulation call these instead of GLUT.
#pragma once

void swapFrameBuffers();
void requestRedisplay();
