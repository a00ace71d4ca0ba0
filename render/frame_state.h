// What the frames (frame.cpp) keep from one to the next; only that file and
// the reset of tests (render/render_testing.h) reach it.
#pragma once

#include "app/view_state.h"
#include "render/drawn_area.h"

struct FrameState {
    // The aspect ratio of the last window with a height; a window of height 0
    // keeps it instead of dividing by zero.
    double projectionAspect = static_cast<double>(ViewState{}.windowWidth) / ViewState{}.windowHeight;
    // Kept from frame to frame so that reporting allocates nothing once warm.
    DrawnArea drawnThisFrame;
};
extern FrameState frameState;
