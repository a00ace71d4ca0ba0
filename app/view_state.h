// The view state: the process-wide variables that the GLUT handlers share.
#pragma once

#include <cstdint>

extern std::int32_t windowWidth;
extern std::int32_t windowHeight;
extern float rotationX;
extern float rotationY;
extern std::int32_t lastPointerX;
extern std::int32_t lastPointerY;
extern bool running;
extern bool showBox;
extern bool fogOn;

constexpr char kWindowTitle[] = "Nimbral!";
constexpr char kMessageCaption[] = "OpenGL Nimbral ScreenSaver";

// Where frames go: the loop that owns the window (GLUT's, or the one that draws
// into a host's window) hands over its buffer swap, redisplay request and idle
// calls once, before the first reshape, so that drawing and simulation need not
// know which loop runs. Every function must be given.
struct FrameOutput {
    void (*swapBuffers)();
    void (*postRedisplay)();
    // Starts (true) or stops (false) the idle calls that tick and ask for frames;
    // stopped, the loop sleeps until an event comes (see app/frame_rest.h).
    void (*runIdleCalls)(bool);
};
void useFrameOutput(FrameOutput output);
// Through the handed-over functions; before any hand-over there is no window to
// show a frame in, and they do nothing.
void swapFrameBuffers();
void requestRedisplay();
void runIdleCalls(bool run);
