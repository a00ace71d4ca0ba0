// The tick of the shared set, as the idle handler runs it. Kept apart from the
// paths themselves so that it reaches them through the linker like any other
// caller (the tests look at which path it calls).
#include "sim/tick_fast.h"

namespace {

alignas(64) float processScratch[tickScratchFloats(kParticleCount)];

}  // namespace

void tickAllParticles()
{
    tickParticlesOn(shippedTickPath(), particles, kParticleCount, processScratch);
}
