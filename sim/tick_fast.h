// The shipped tick: the same results as tickParticles, bit for bit, computed
// with the widest vector instructions the processor offers.
#pragma once

#include <cstddef>

#include "sim/particles.h"

// Instruction sets the tick can run on; kPlain is the scalar reference.
enum class TickPath { kPlain, kSse2, kAvx2, kAvx512 };

// The vector paths exist on x86-64 alone: elsewhere their kernels are empty and
// tickPathSupported offers none of them.
#if defined(__x86_64__) || defined(_M_X64)
#define NIMBRAL_TICK_X86_64 1
#else
#define NIMBRAL_TICK_X86_64 0
#endif

// Vectors are at most 16 floats wide; working columns are padded to whole vectors.
constexpr int kTickLanePadding = 16;
constexpr int kTickColumnCount = 8;

// `count` rounded up to whole vectors: the length of each working column.
constexpr int tickPaddedCount(int count)
{
    return (count + kTickLanePadding - 1) / kTickLanePadding * kTickLanePadding;
}

// Floats of working space a tick of `count` particles needs.
constexpr std::size_t tickScratchFloats(int count)
{
    return static_cast<std::size_t>(kTickColumnCount) * static_cast<std::size_t>(tickPaddedCount(count));
}

bool tickPathSupported(TickPath path);
// The widest supported path, chosen once per process.
TickPath shippedTickPath();

// One tick of `set` on `path`, which must be supported. `scratch` holds at
// least tickScratchFloats(count) floats; nothing is allocated.
void tickParticlesOn(TickPath path, Particle* set, int count, float* scratch);
// One tick of `particles` on the shipped path, in a buffer kept for the process.
void tickAllParticles();
