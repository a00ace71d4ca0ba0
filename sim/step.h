// The attraction step: every pair attracts with a pull of 1e-6 * m_i * m_j / r,
// then every particle moves by its velocity (time step 1).
#pragma once

#include <cstdint>

#include "sim/particles.h"

constexpr double kAttractionStrength = 1e-6;

// Pairs (i, j) for j > i of `set`, then the move of particle i.
void stepParticleIn(Particle* set, int count, std::int32_t index);
// One tick of a set of any size: stepParticleIn for every index in order.
void tickParticles(Particle* set, int count);

// The record of particle `index` of `particles`, stepped against its later partners.
void stepParticle(Particle& particle, std::int32_t index);

// GLUT idle handler: one tick while `running` is set, and a redisplay every call.
void onIdle();
