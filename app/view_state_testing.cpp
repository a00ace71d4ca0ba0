#include "app/view_state_testing.h"

#include "app/frame_rest_state.h"
#include "app/view_state.h"

void resetViewState()
{
    windowWidth = 800;
    windowHeight = 600;
    rotationX = 0.0f;
    rotationY = 0.0f;
    lastPointerX = 0;
    lastPointerY = 0;
    running = true;
    showBox = false;
    fogOn = false;
    // Assigning a fresh value resets every field to its own initialiser, including fields added to
    // the struct later.
    frameRestState = FrameRestState{};
}
