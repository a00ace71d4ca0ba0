// What the tick of the shared set keeps for the process: its working space and
// the paths' entry it runs. Only tick_fast.cpp and the knobs of tests
// (sim/tick_testing.h) reach it.
#pragma once

#include "sim/tick_fast.h"

// The signature of tickParticlesOn.
using TickEntry = void (*)(TickPath path, Particle* set, int count, float* scratch);

struct SharedTick {
    // tickParticlesOn; a test puts one of its own in its place to see which
    // path the shared set is ticked on.
    TickEntry entry = tickParticlesOn;
    alignas(64) float scratch[tickScratchFloats(kParticleCount)] = {};
};
extern SharedTick sharedTick;
