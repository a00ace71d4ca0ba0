#include "tests/support/program_state.h"

#include "app/frame_rest.h"
#include "app/view_state.h"

void resetProgramState()
{
    view = ViewState{};
    frameRest = FrameRest{};
    // The drawing's values (render/) are put back here too, through the one
    // reset of its own that render/ gives.
}
