#include "app/view_state.h"
#include "base/frame_output.h"
#include "sim/idle.h"
#include "sim/tick_fast.h"

void onIdle()
{
    // The same tick as stepParticle on every index in order, bit for bit, only faster.
    if (view.running)
        tickAllParticles();
    requestRedisplay();
}
