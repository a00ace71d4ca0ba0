// Why a vector tick can match the plain one bit for bit:
//
// Every pair term of a tick depends only on the positions at its start (a
// particle moves at the end of its own step, and a step reads only itself and
// later particles). So the velocity of particle a at the end of the tick is its
// velocity at the start, then the terms of its partners k = 0, 1, ... in
// increasing order, each rounded to float: subtracted for k < a (during the
// step of k), added for k > a (during its own step). A lane of a vector can
// therefore follow one particle's own sum through all partners in plain order,
// computing each term as the plain step does (difference later minus earlier,
// the same roundings) and adding or subtracting it; lanes are independent, and
// no sum is reordered. The price is that each unordered pair is evaluated twice,
// once from each side, which costs less than a sequential sum would. A pair at
// distance 0 (two bodies at one point) is left out of the sum exactly as the
// plain step skips it. A lane also meets its own particle, a pair the plain
// step never evaluates: that one is left out by its place, not by its
// distance, which is NaN for a particle with an infinite coordinate.
//
// The kernel itself is written once, in tick_kernel.h; tick_sse2.cpp,
// tick_avx2.cpp and tick_avx512.cpp give it each instruction set's vectors.
#include "sim/tick_fast.h"

#include <initializer_list>

#include "sim/shared_tick.h"
#include "sim/step.h"
#include "sim/tick_columns.h"

SharedTick sharedTick;

namespace {

TickColumns columnsIn(float* scratch, int count)
{
    const int padded = tickPaddedCount(count);
    float* column[kTickColumnCount];
    for (int c = 0; c < kTickColumnCount; ++c)
        column[c] = scratch + static_cast<long>(c) * padded;
    return TickColumns{column[0], column[1], column[2], column[3], column[4],
                       column[5], column[6], column[7], count,     padded};
}

void loadColumns(const TickColumns& c, const Particle* set)
{
    for (int i = 0; i < c.count; ++i) {
        const Particle& p = set[i];
        c.x[i] = p.x;
        c.y[i] = p.y;
        c.z[i] = p.z;
        c.vx[i] = p.vx;
        c.vy[i] = p.vy;
        c.vz[i] = p.vz;
        c.mass[i] = p.mass;
        c.invMass[i] = p.invMass;
    }
    // Padding lanes compute values that are never stored back; zeros keep them quiet.
    for (int i = c.count; i < c.padded; ++i)
        c.x[i] = c.y[i] = c.z[i] = c.vx[i] = c.vy[i] = c.vz[i] = c.mass[i] = c.invMass[i] = 0.0f;
}

void moveAndStore(const TickColumns& c, Particle* set)
{
    for (int i = 0; i < c.count; ++i) {
        Particle& p = set[i];
        p.vx = c.vx[i];
        p.vy = c.vy[i];
        p.vz = c.vz[i];
        p.x = c.x[i] + c.vx[i];
        p.y = c.y[i] + c.vy[i];
        p.z = c.z[i] + c.vz[i];
    }
}

TickPath widestSupportedPath()
{
    for (TickPath path : {TickPath::kAvx512, TickPath::kAvx2, TickPath::kSse2}) {
        if (tickPathSupported(path))
            return path;
    }
    return TickPath::kPlain;
}

}  // namespace

bool tickPathSupported(TickPath path)
{
#if NIMBRAL_TICK_X86_64
    __builtin_cpu_init();
    switch (path) {
    case TickPath::kPlain:
    case TickPath::kSse2:
        return true;
    case TickPath::kAvx2:
        return __builtin_cpu_supports("avx2");
    case TickPath::kAvx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    return path == TickPath::kPlain;
#endif
}

TickPath shippedTickPath()
{
    static const TickPath path = widestSupportedPath();
    return path;
}

void tickParticlesOn(TickPath path, Particle* set, int count, float* scratch)
{
    if (path == TickPath::kPlain) {
        tickParticles(set, count);
        return;
    }
    const TickColumns columns = columnsIn(scratch, count);
    loadColumns(columns, set);
    switch (path) {
    case TickPath::kSse2:
        accumulateVelocitiesSse2(columns);
        break;
    case TickPath::kAvx2:
        accumulateVelocitiesAvx2(columns);
        break;
    default:
        accumulateVelocitiesAvx512(columns);
        break;
    }
    moveAndStore(columns, set);
}

void tickAllParticles()
{
    sharedTick.entry(shippedTickPath(), particles, kParticleCount, sharedTick.scratch);
}
