/*
 * Assigns fresh structs over the shared view and frame rest, then has drawing, seeding and tick
 * reset their own state.
 */
#include "tests/support/program_state.h"

#include "app/view_state.h"
#include "base/frame_rest.h"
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
