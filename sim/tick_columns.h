// The tick's working copy of a set: one column per field, each padded to whole
// vectors, so that the kernels load 4, 8 or 16 particles at once.
#pragma once

#include "sim/tick_fast.h"  // NIMBRAL_TICK_X86_64, kTickLanePadding

struct TickColumns {
    float* x;
    float* y;
    float* z;
    float* vx;
    float* vy;
    float* vz;
    float* mass;
    float* invMass;
    int count;   // real particles
    int padded;  // count rounded up to kTickLanePadding
};

// Each kernel brings every velocity in the columns to its value at the end of
// the tick, from the positions at its start; the move is left to the caller.
void accumulateVelocitiesSse2(const TickColumns& columns);
void accumulateVelocitiesAvx2(const TickColumns& columns);
void accumulateVelocitiesAvx512(const TickColumns& columns);
