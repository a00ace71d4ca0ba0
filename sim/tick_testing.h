// The tick's knobs for tests, benchmarks and tools: the paths' entry that the
// shared set's tick (tickAllParticles) runs, and the paths' names. The program
// never links them (nimbral_sim_testing).
#pragma once

#include "sim/shared_tick.h"

// "plain", "sse2", "avx2" or "avx512", as reports and test names give a path.
const char* tickPathName(TickPath path);

// Takes effect at the next tickAllParticles; tickParticlesOn puts the shipped
// entry back. Returns the entry it replaces (for SeamGuard,
// tests/support/seam_guard.h).
TickEntry useSharedTickEntry(TickEntry entry);
