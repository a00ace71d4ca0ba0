#include "tests/support/program_state.h"

#include "app/frame_rest.h"
#include "app/view_state.h"
#include "render/render_testing.h"
#include "sim/particles_testing.h"
#include "sim/tick_fast.h"
#include "sim/tick_testing.h"

void resetProgramState()
{
    view = ViewState{};
    frameRest = FrameRest{};
    resetRenderState();
    resetRandomGenerator();
    useSharedTickEntry(tickParticlesOn);
}
