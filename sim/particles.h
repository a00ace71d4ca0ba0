// The particle set: 500 point masses, seeded on the unit sphere at rest.
#pragma once

#include <cstdint>

struct Particle {
    float x, y, z;
    float vx, vy, vz;
    float mass;
    float invMass;
};
static_assert(sizeof(Particle) == 8 * sizeof(float), "Particle is eight packed floats");

constexpr int kParticleCount = 500;

// One contiguous array of kParticleCount records from createParticles on, for
// the process's life; tests and tools may point it at sets of their own.
extern Particle* particles;

// The next integer of the generator, 0 to 32767. The generator is never seeded
// from anything that varies, so every run sees the same sequence.
int nextRandomInteger();
// The next integer divided by 32767.0: a value in [0, 1], both ends included.
double randomFraction();

// Places one particle from three fractions in [0, 1]: polar, azimuth, mass.
void placeParticle(Particle& particle, double polarFraction, double azimuthFraction, double massFraction);
// Three draws of randomFraction, in the order polar, azimuth, mass.
void seedParticle(Particle& particle);
// seedParticle on particles[0] .. particles[kParticleCount - 1], in order.
void seedAllParticles();

// Allocates `particles` in one array and seeds every record.
void createParticles();
