// The view state: what the GLUT handlers share, one process-wide value.
#pragma once

#include <cstdint>

// Each field starts at its start value, so `view = ViewState{}` puts the whole
// view back to where a run starts.
struct ViewState {
    std::int32_t windowWidth = 800;
    std::int32_t windowHeight = 600;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    std::int32_t lastPointerX = 0;
    std::int32_t lastPointerY = 0;
    bool running = true;
    bool showBox = false;
    bool fogOn = false;
};
extern ViewState view;

constexpr char kWindowTitle[] = "Nimbral!";
constexpr char kMessageCaption[] = "OpenGL Nimbral ScreenSaver";

// Where frames go: the loop that owns the window (GLUT's, or the one that draws
// into a host's window) hands over its buffer swap, redisplay request and what
// it does when a rest begins or ends once, before the first reshape, so that
// drawing and simulation need not know which loop runs. Every function must be
// given.
struct FrameOutput {
    void (*swapBuffers)();
    void (*postRedisplay)();
    // Called when pictureResting() (app/frame_rest.h) changes its answer: a loop
    // that chooses its idle calls once asks it again; one that asks before every
    // wait has nothing to do.
    void (*restChanged)();
};
void useFrameOutput(FrameOutput output);
// Through the handed-over functions; before any hand-over there is no window to
// show a frame in, and they do nothing.
void swapFrameBuffers();
void requestRedisplay();
void tellLoopRestChanged();
