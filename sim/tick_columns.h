// The tick's working copy of a set: one column per field, each padded to whole
// vectors, so that the kernels load 4, 8 or 16 particles at once.
#pragma once

// The vector paths exist on x86-64 alone: elsewhere their kernels are empty and
// tickPathSupported offers none of them.
#if defined(__x86_64__) || defined(_M_X64)
#define NIMBRAL_TICK_X86_64 1
#else
#define NIMBRAL_TICK_X86_64 0
#endif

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
