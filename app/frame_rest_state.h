// What app/frame_rest.cpp counts; only that file and the tests' reset of the
// view state (app/view_state_testing.h) reach it.
#pragma once

struct FrameRestState {
    // Frames drawn since the last change, counted no further than the settling needs.
    int framesSinceChange = 0;
    bool resting = false;
};
extern FrameRestState frameRestState;
