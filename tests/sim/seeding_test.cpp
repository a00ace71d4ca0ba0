/*
 * Checks the random generator and how three fractions from 0 to 1 become a particle's direction
 * and mass. Some tests hand chosen fractions straight to placeParticle, while others seed a whole
 * layout through SeededSet, which points the shared `particles` at its own vector. The generator's
 * state carries over between calls and tests, so a test that needs particular draws must reset it
 * before anything is seeded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sim/particles.h"
#include "sim/particles_testing.h"

namespace {

constexpr double kDrawMax = 32767.0;

// Installs a fresh, seeded set as `particles` for the duration of a test.
class SeededSet {
public:
    SeededSet() : records_(kParticleCount)
    {
        // The vector gets its full size first and is never resized, so this pointer stays valid as
        // long as the object lives.
        particles = records_.data();
        seedAllParticles();
    }
    ~SeededSet() { particles = nullptr; }
    // Returns a snapshot by value, which a later reseeding of the same records cannot change.
    std::vector<Particle> copy() const { return records_; }

private:
    std::vector<Particle> records_;
};

// Compares bytes, so +0 and -0 count as different, unlike with a float comparison.
bool sameBits(const std::vector<Particle>& a, const std::vector<Particle>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Particle)) == 0;
}

}  // namespace

TEST(Generator, StartsFromTheSameStateAndStaysInRange)
{
    resetRandomGenerator();
    // The classic sequence of an unseeded C run-time generator.
    EXPECT_EQ(nextRandomInteger(), 41);
    EXPECT_EQ(nextRandomInteger(), 18467);
    EXPECT_EQ(nextRandomInteger(), 6334);
    for (int i = 0; i < 100000; ++i) {
        const double fraction = randomFraction();
        ASSERT_GE(fraction, 0.0);
        ASSERT_LE(fraction, 1.0);
    }
}

TEST(Seeding, PolarDrawsAtTheEndsGiveThePoles)
{
    for (double azimuth : {0.0, 0.3, 1.0}) {
        Particle north{};
        // A polar draw of 1 gives the angle asin(-1) + pi/2 = 0, whose sine is exactly 0, hence
        // the exact comparisons.
        placeParticle(north, kDrawMax / kDrawMax, azimuth, 0.5);
        EXPECT_EQ(north.x, 0.0f);
        EXPECT_EQ(north.y, 0.0f);
        EXPECT_EQ(north.z, 1.0f);

        Particle south{};
        placeParticle(south, 0.0, azimuth, 0.5);
        EXPECT_EQ(south.z, -1.0f);
        // Here the angle is pi rounded to float, whose sine is about 9e-8 in size and not 0, so x
        // and y are only nearly zero.
        EXPECT_LT(std::fabs(south.x), 1e-7f);
        EXPECT_LT(std::fabs(south.y), 1e-7f);
    }
}

TEST(Seeding, AzimuthDrawsAtTheEndsGiveTheSameDirection)
{
    Particle first{};
    Particle last{};
    placeParticle(first, 0.25, 0.0, 0.5);
    placeParticle(last, 0.25, 1.0, 0.5);
    // A full turn rounded to float does not quite close the circle; z does not depend on the
    // azimuth and must match exactly.
    EXPECT_NEAR(first.x, last.x, 1e-6);
    EXPECT_NEAR(first.y, last.y, 1e-6);
    EXPECT_EQ(first.z, last.z);
    EXPECT_GT(first.y, 0.0f) << "the azimuth starts at +Y";
}

TEST(Seeding, MassDrawsAtTheEnds)
{
    Particle lightest{};
    placeParticle(lightest, 0.5, 0.5, 0.0);
    // The mass is draw * 0.8 + 0.2, so it runs from 0.2 to 1 and its inverse from 5 down to 1.
    EXPECT_EQ(lightest.mass, 0.2f);
    EXPECT_EQ(lightest.invMass, 5.0f);

    Particle heaviest{};
    placeParticle(heaviest, 0.5, 0.5, kDrawMax / kDrawMax);
    EXPECT_EQ(heaviest.mass, 1.0f);
    EXPECT_EQ(heaviest.invMass, 1.0f);
}

TEST(Seeding, EveryRecordOfALayoutIsAtRestOnTheUnitSphere)
{
    resetRandomGenerator();
    SeededSet set;
    for (const Particle& p : set.copy()) {
        EXPECT_EQ(p.vx, 0.0f);
        EXPECT_EQ(p.vy, 0.0f);
        EXPECT_EQ(p.vz, 0.0f);
        EXPECT_GE(p.mass, 0.2f);
        EXPECT_LE(p.mass, 1.0f);
        EXPECT_EQ(p.invMass, 1.0f / p.mass);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1.0, 1e-6);
    }
}

TEST(Seeding, LayoutsRepeatFromRunToRunAndDifferFromEachOther)
{
    resetRandomGenerator();
    SeededSet set;
    const std::vector<Particle> first = set.copy();
    // Seeded again without a reset, so the draws carry on from where the first layout ended.
    seedAllParticles();
    const std::vector<Particle> second = set.copy();

    resetRandomGenerator();
    seedAllParticles();
    EXPECT_TRUE(sameBits(set.copy(), first));
    seedAllParticles();
    EXPECT_TRUE(sameBits(set.copy(), second));
    EXPECT_FALSE(sameBits(first, second));

    // The draws go polar, azimuth, mass, particle by particle.
    resetRandomGenerator();
    Particle expected{};
    // Three separate statements fix the order of the draws; calls written as arguments of
    // placeParticle could be evaluated in any order.
    const double polar = randomFraction();
    const double azimuth = randomFraction();
    const double mass = randomFraction();
    placeParticle(expected, polar, azimuth, mass);
    EXPECT_EQ(std::memcmp(&expected, &first[0], sizeof(Particle)), 0);
}
