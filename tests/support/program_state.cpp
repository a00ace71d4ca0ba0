#include "tests/support/program_state.h"

#include "app/view_state.h"
#include "base/frame_rest.h"
#include "render/render_testing.h"

void resetProgramState()
{
    view = ViewState{};
    frameRest = FrameRest{};
    resetRenderState();
}
