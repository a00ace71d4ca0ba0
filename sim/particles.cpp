#include "sim/particles.h"

#include <cmath>

#include "sim/random_state.h"

Particle* particles = nullptr;

// The linear congruential generator of the classic C run-time rand(), started
// from the state that an unseeded rand() starts from. Using our own copy gives
// the same layouts on every platform and keeps any library's use of rand()
// from shifting the sequence.
std::uint32_t randomGeneratorState = kRandomGeneratorStart;

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

int nextRandomInteger()
{
    randomGeneratorState = randomGeneratorState * 214013u + 2531011u;
    return static_cast<int>((randomGeneratorState >> 16) & 0x7FFFu);
}

double randomFraction()
{
    return nextRandomInteger() / 32767.0;
}

void placeParticle(Particle& particle, double polarFraction, double azimuthFraction, double massFraction)
{
    const float theta = static_cast<float>(std::asin((0.5 - polarFraction) * 2.0) + kHalfPi);
    const float phi = static_cast<float>(azimuthFraction * kTwoPi);
    particle.x = std::sin(theta) * std::sin(phi);
    particle.y = std::sin(theta) * std::cos(phi);
    particle.z = std::cos(theta);
    particle.vx = 0.0f;
    particle.vy = 0.0f;
    particle.vz = 0.0f;
    particle.mass = static_cast<float>(massFraction * 0.8 + 0.2);
    particle.invMass = 1.0f / particle.mass;
}

void seedParticle(Particle& particle)
{
    const double polarFraction = randomFraction();
    const double azimuthFraction = randomFraction();
    const double massFraction = randomFraction();
    placeParticle(particle, polarFraction, azimuthFraction, massFraction);
}

void seedAllParticles()
{
    for (int i = 0; i < kParticleCount; ++i)
        seedParticle(particles[i]);
}

void createParticles()
{
    particles = new Particle[kParticleCount];
    seedAllParticles();
}
