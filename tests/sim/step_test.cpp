/*
 * Checks the pull between pairs of particles, for one particle's step and for whole ticks. A step
 * is expected to pull a particle and its later partners towards each other, then move that
 * particle alone by its new velocity. Small hand-built sets have velocities that can be worked out
 * on paper. The seeded layout checks the same rules over a full set, and sums over many ticks show
 * that nothing drifts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sim/step.h"
#include "tests/support/layouts.h"

namespace {

// Fills the record in field order: position, velocity, mass, inverse mass. The mass must not be
// zero, as it is divided by.
Particle atRest(float x, float y, float z, float mass)
{
    return Particle{x, y, z, 0.0f, 0.0f, 0.0f, mass, 1.0f / mass};
}

// Looks at positions and velocities only; one NaN or infinity among them is enough to fail.
bool allFinite(const std::vector<Particle>& set)
{
    for (const Particle& p : set) {
        for (float value : {p.x, p.y, p.z, p.vx, p.vy, p.vz})
            if (!std::isfinite(value))
                return false;
    }
    return true;
}

}  // namespace

TEST(Step, SinglePairPullsEachPartnerTowardsTheOther)
{
    // Each change is 1e-6 * partner's mass / distance: at distance 2 the light one gains 1e-6 *
    // 1.0 / 2 = 5e-7 and the heavy one 1e-6 * 0.5 / 2 = 2.5e-7. Mass times change is 2.5e-7 for
    // both, so momentum balances, and twice the distance halves the pull.
    struct Case {
        float distance;
        float lightChange;  // of the 0.5 mass
        float heavyChange;  // of the 1.0 mass
    } cases[] = {{2.0f, 5e-7f, 2.5e-7f}, {4.0f, 2.5e-7f, 1.25e-7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // The later partner sits on each axis in turn, on either side.
        for (int axis = 0; axis < 3; ++axis) {
            for (float side : {1.0f, -1.0f}) {
                float offset[3] = {0, 0, 0};
                offset[axis] = side * c.distance;
                Particle pair[2] = {atRest(0, 0, 0, 0.5f), atRest(offset[0], offset[1], offset[2], 1.0f)};
                tickParticles(pair, 2);
                const float lightVelocity[3] = {pair[0].vx, pair[0].vy, pair[0].vz};
                const float heavyVelocity[3] = {pair[1].vx, pair[1].vy, pair[1].vz};
                for (int a = 0; a < 3; ++a) {
                    // The light particle sits at the origin and is drawn to the partner's side;
                    // the heavy one gets the opposite sign. The other two axes must stay at zero.
                    EXPECT_FLOAT_EQ(lightVelocity[a], a == axis ? side * c.lightChange : 0.0f);
                    EXPECT_FLOAT_EQ(heavyVelocity[a], a == axis ? -side * c.heavyChange : 0.0f);
                }
            }
        }
    }
}

TEST(Step, FirstTickMovesEveryParticleByItsNewVelocity)
{
    std::vector<Particle> set = seededLayout();
    const std::vector<Particle> before = set;
    tickParticles(set.data(), kParticleCount);
    for (int i = 0; i < kParticleCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(set[i].vx, 0.0f);
        // Exact equality holds because a particle's velocity is final once its own step moves it:
        // the steps after it pull only particles with higher indices.
        EXPECT_EQ(set[i].x, before[i].x + set[i].vx);
        EXPECT_EQ(set[i].y, before[i].y + set[i].vy);
        EXPECT_EQ(set[i].z, before[i].z + set[i].vz);
        EXPECT_EQ(set[i].mass, before[i].mass);
        EXPECT_EQ(set[i].invMass, before[i].invMass);
    }
}

TEST(Step, StepOfOneParticleMovesItAndPullsOnlyItsLaterPartners)
{
    const std::vector<Particle> before = seededLayout();
    std::vector<Particle> set = before;
    // An index with records on both sides, so that untouched earlier ones and pulled later ones
    // can both be seen.
    constexpr int kStepped = 250;
    stepParticle(set.data(), kParticleCount, kStepped);
    for (int i = 0; i < kStepped; ++i)
        EXPECT_EQ(0, std::memcmp(&before[i], &set[i], sizeof(Particle))) << "earlier record " << i;
    EXPECT_EQ(set[kStepped].x, before[kStepped].x + set[kStepped].vx);
    EXPECT_NE(set[kStepped].vx, 0.0f);
    for (int i = kStepped + 1; i < kParticleCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(set[i].x, before[i].x) << "later partners move only in their own step";
        EXPECT_NE(set[i].vx, before[i].vx) << "every later partner is pulled";
    }
}

// The layout starts at rest and the pulls in a pair are equal and opposite, so total momentum
// should stay near zero and the centre of mass in place, apart from float rounding.
TEST(Step, MomentumAndCentreOfMassStayPutOverManyTicks)
{
    std::vector<Particle> set = seededLayout();
    double massSum = 0;
    double centreBefore[3] = {0, 0, 0};
    for (const Particle& p : set) {
        massSum += p.mass;
        // Summed in double, so that rounding in the test's own sums does not pass for drift.
        centreBefore[0] += p.mass * double(p.x);
        centreBefore[1] += p.mass * double(p.y);
        centreBefore[2] += p.mass * double(p.z);
    }
    for (int tick = 0; tick < 300; ++tick)
        tickParticles(set.data(), kParticleCount);
    double momentum[3] = {0, 0, 0};
    double centreAfter[3] = {0, 0, 0};
    double speedSum = 0;
    for (const Particle& p : set) {
        momentum[0] += p.mass * double(p.vx);
        momentum[1] += p.mass * double(p.vy);
        momentum[2] += p.mass * double(p.vz);
        centreAfter[0] += p.mass * double(p.x);
        centreAfter[1] += p.mass * double(p.y);
        centreAfter[2] += p.mass * double(p.z);
        // Adds up mass times speed without regard to direction, which gives the leftover momentum
        // a scale to be judged against.
        speedSum += p.mass * std::sqrt(double(p.vx) * p.vx + double(p.vy) * p.vy + double(p.vz) * p.vz);
    }
    ASSERT_TRUE(allFinite(set));
    for (int a = 0; a < 3; ++a) {
        EXPECT_LT(std::fabs(momentum[a]), 1e-3 * speedSum) << a;
        EXPECT_NEAR(centreAfter[a] / massSum, centreBefore[a] / massSum, 1e-4) << a;
    }
}

TEST(Step, CoincidentParticlesPullNothingAndStayFinite)
{
    std::vector<Particle> set = seededLayout();
    // Copies the whole record, so the pair has zero distance, where dividing by it would give NaN
    // or infinity and spread to other particles in the following ticks.
    set[7] = set[3];  // two bodies at one point
    for (int tick = 0; tick < 50; ++tick)
        tickParticles(set.data(), kParticleCount);
    EXPECT_TRUE(allFinite(set));

    // The pair contributes nothing, yet both partners still feel everyone else.
    Particle three[3] = {atRest(0, 0, 0, 1.0f), atRest(0, 0, 0, 0.5f), atRest(2, 0, 0, 1.0f)};
    tickParticles(three, 3);
    // Only the third body pulls, with mass 1 at distance 2: 1e-6 * 1 / 2 = 5e-7. The second gets
    // the same change, as its own mass does not matter.
    EXPECT_FLOAT_EQ(three[0].vx, 5e-7f);
    EXPECT_FLOAT_EQ(three[1].vx, 5e-7f);
    EXPECT_EQ(three[0].vy, 0.0f);
}

TEST(Step, TheLastParticleMovesToo)
{
    Particle pair[2] = {atRest(0, 0, 0, 1.0f), atRest(1, 0, 0, 1.0f)};
    pair[1].vx = 0.25f;
    // Index 1 is the last and has no later partner to pull, yet it must still move: 1 + 0.25 =
    // 1.25, which is exact in float.
    stepParticle(pair, 2, 1);
    EXPECT_EQ(pair[1].x, 1.25f);
    EXPECT_EQ(pair[0].vx, 0.0f) << "earlier particles are not touched";
}
