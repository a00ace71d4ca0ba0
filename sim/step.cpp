/*
 * Computes a tick one pair at a time in scalar arithmetic. Each pair is handled once, in the step
 * of its lower index, and changes both velocities. Indices must ascend: a particle moves only
 * after its own pairs, so later steps never read its new position. The order of operations fixes
 * the roundings, so regrouping a formula can change the result.
 */
#include "sim/step.h"

#include <cmath>

void stepParticle(Particle* set, int count, std::int32_t index)
{
    Particle& self = set[index];
    const float x = self.x;
    const float y = self.y;
    const float z = self.z;
    const float mass = self.mass;
    const float invMass = self.invMass;
    for (int j = index + 1; j < count; ++j) {
        Particle& other = set[j];
        const float dx = other.x - x;
        const float dy = other.y - y;
        const float dz = other.z - z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Two bodies at one point have no direction between them: they pull
        // nothing, instead of filling the whole set with NaN.
        if (distance == 0.0f)
            continue;
        const float inverseDistance = 1.0f / distance;
        // The double constant makes the last product a double, rounded once to float. Masses 0.5
        // (self) and 1 at distance 2 give 2.5e-7, hence scales of 5e-7 and 2.5e-7.
        const float pull = static_cast<float>(inverseDistance * (other.mass * mass) * kAttractionStrength);
        const float selfScale = pull * invMass;
        const float otherScale = pull * other.invMass;
        const float ux = dx * inverseDistance;
        const float uy = dy * inverseDistance;
        const float uz = dz * inverseDistance;
        self.vx = self.vx + ux * selfScale;
        self.vy = self.vy + uy * selfScale;
        self.vz = self.vz + uz * selfScale;
        other.vx = other.vx - ux * otherScale;
        other.vy = other.vy - uy * otherScale;
        other.vz = other.vz - uz * otherScale;
    }
    self.x = x + self.vx;
    self.y = y + self.vy;
    self.z = z + self.vz;
}

void tickParticles(Particle* set, int count)
{
    for (int i = 0; i < count; ++i)
        stepParticle(set, count, i);
}
