// Where frames go: the loop that owns the window (GLUT's, or the one that draws
// into a host's window) hands over its buffer swap, redisplay request and what
// it does when a rest begins or ends once, before the first reshape, so that
// drawing and simulation need not know which loop runs. Every function must be
// given.
#pragma once

struct FrameOutput {
    void (*swapBuffers)();
    void (*postRedisplay)();
    // Called when pictureResting() (base/frame_rest.h) changes its answer: a loop
    // that chooses its idle calls once asks it again; one that asks before every
    // wait has nothing to do.
    void (*restChanged)();
};
// The loop's output, one process-wide value; before any hand-over there is no
// window to show a frame in, and its functions do nothing.
extern FrameOutput frameOutput;
void useFrameOutput(FrameOutput output);
// Through the handed-over functions.
void swapFrameBuffers();
void requestRedisplay();
void tellLoopRestChanged();
