// The tick's knob for tests: the paths' entry that the shared set's tick
// (tickAllParticles) runs. The program never links it (nimbral_sim_testing).
#pragma once

#include "sim/shared_tick.h"

// Takes effect at the next tickAllParticles; tickParticlesOn puts the shipped
// entry back.
void useSharedTickEntry(TickEntry entry);
