// The attraction step: every pair attracts with a pull of 1e-6 * m_i * m_j / r,
// then every particle moves by its velocity (time step 1).
#pragma once

#include <cstdint>

#include "sim/particles.h"

constexpr double kAttractionStrength = 1e-6;

// The step of particle `index` of `set`: the pairs (index, j) for every later
// j, then its move. Earlier records are left as they are.
void stepParticle(Particle* set, int count, std::int32_t index);
// One tick of a set of any size: stepParticle for every index in order; the
// reference that the shipped tick (sim/tick_fast.h) matches bit for bit.
void tickParticles(Particle* set, int count);
