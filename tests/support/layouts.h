// Particle sets made as the program makes them, for tests, benchmarks and tools.
#pragma once

#include <vector>

#include "sim/particles.h"
#include "sim/particles_testing.h"

// The layout the program starts with after `reseeds` presses of the reset key:
// 0 gives the first layout of every run.
inline std::vector<Particle> seededLayout(int reseeds = 0)
{
    std::vector<Particle> set(kParticleCount);
    Particle* const installed = particles;
    particles = set.data();
    resetRandomGenerator();
    for (int i = 0; i <= reseeds; ++i)
        seedAllParticles();
    particles = installed;
    return set;
}
