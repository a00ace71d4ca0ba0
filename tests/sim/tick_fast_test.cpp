// The shipped tick against the plain one: bit for bit, on every instruction-set path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "app/view_state.h"
#include "sim/step.h"
#include "tests/support/layouts.h"
#include "sim/tick_fast.h"

namespace {

constexpr TickPath kVectorPaths[] = {TickPath::kSse2, TickPath::kAvx2, TickPath::kAvx512};

// Seeded like the program, with some motion already, so that no velocity is zero.
std::vector<Particle> randomLayout(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    std::uniform_real_distribution<float> speed(-1e-3f, 1e-3f);
    std::vector<Particle> set(count);
    for (Particle& particle : set) {
        placeParticle(particle, fraction(generator), fraction(generator), fraction(generator));
        particle.vx = speed(generator);
        particle.vy = speed(generator);
        particle.vz = speed(generator);
    }
    return set;
}

// The index of the first record that differs in any bit, or -1.
int firstDifference(const std::vector<Particle>& expected, const std::vector<Particle>& actual)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::memcmp(&expected[i], &actual[i], sizeof(Particle)) != 0)
            return static_cast<int>(i);
    }
    return -1;
}

void expectSameTicks(std::vector<Particle> start, int ticks)
{
    const int count = static_cast<int>(start.size());
    std::vector<Particle> expected = start;
    for (int tick = 0; tick < ticks; ++tick)
        tickParticles(expected.data(), count);
    std::vector<float> scratch(tickScratchFloats(count));
    for (TickPath path : kVectorPaths) {
        SCOPED_TRACE(tickPathName(path));
        if (!tickPathSupported(path))
            continue;
        std::vector<Particle> actual = start;
        for (int tick = 0; tick < ticks; ++tick)
            tickParticlesOn(path, actual.data(), count, scratch.data());
        EXPECT_EQ(firstDifference(expected, actual), -1);
    }
}

}  // namespace

TEST(FastTick, ThousandTicksFromTheFirstLayoutMatchThePlainTickBitForBit)
{
    expectSameTicks(seededLayout(), 1000);
}

TEST(FastTick, RandomLayoutsOfOtherSizesMatchBitForBit)
{
    struct Case {
        int count;
        int ticks;
    } cases[] = {{1, 3}, {2, 5}, {37, 300}, {1000, 6}, {4000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        expectSameTicks(randomLayout(c.count, 1234u + static_cast<unsigned>(c.count)), c.ticks);
    }
}

TEST(FastTick, CoincidentPairsAndSignedZerosMatchBitForBit)
{
    // Two bodies at one point are skipped; a particle at rest (velocity +0 or -0)
    // whose only partner is at its point must keep the sign of its zeros.
    std::vector<Particle> set = randomLayout(21, 99u);
    set[4] = set[11];
    set[17] = set[11];
    set[20] = set[19];
    set[19].vx = -0.0f;
    set[20].vy = -0.0f;
    std::vector<Particle> alone = {set[19], set[19]};
    alone[0].vx = -0.0f;
    alone[1].vz = -0.0f;
    expectSameTicks(set, 40);
    expectSameTicks(alone, 3);
}

TEST(FastTick, NonFiniteRecordsSpreadToTheSameFields)
{
    // Nothing in the program makes them, but a set that holds them must still
    // come out as from the plain tick: the same bits wherever the result is a
    // number, NaN wherever it is NaN. (Which NaN, is up to the compiler's choice
    // of operand order even in the plain step.)
    std::vector<Particle> start = randomLayout(29, 7u);
    start[5].x = std::numeric_limits<float>::quiet_NaN();
    start[12].vy = -std::numeric_limits<float>::quiet_NaN();
    start[20].z = std::numeric_limits<float>::infinity();
    start[26].y = -std::numeric_limits<float>::infinity();
    std::vector<Particle> expected = start;
    tickParticles(expected.data(), 29);
    std::vector<float> scratch(tickScratchFloats(29));
    for (TickPath path : kVectorPaths) {
        SCOPED_TRACE(tickPathName(path));
        if (!tickPathSupported(path))
            continue;
        std::vector<Particle> actual = start;
        tickParticlesOn(path, actual.data(), 29, scratch.data());
        for (int i = 0; i < 29; ++i) {
            float want[8], got[8];
            std::memcpy(want, &expected[i], sizeof want);
            std::memcpy(got, &actual[i], sizeof got);
            for (int field = 0; field < 8; ++field) {
                if (std::isnan(want[field]))
                    EXPECT_TRUE(std::isnan(got[field])) << i << " " << field;
                else
                    EXPECT_EQ(std::memcmp(&want[field], &got[field], sizeof(float)), 0) << i << " " << field;
            }
        }
    }
}

TEST(FastTick, ShippedPathIsTheWidestTheProcessorHas)
{
    const TickPath shipped = shippedTickPath();
    EXPECT_TRUE(tickPathSupported(shipped));
#if defined(__x86_64__)
    EXPECT_NE(shipped, TickPath::kPlain);
    if (__builtin_cpu_supports("avx512f")) {
        EXPECT_EQ(shipped, TickPath::kAvx512);
    }
#endif
}

TEST(FastTick, TickOfTheSharedSetRunsTheShippedPath)
{
    std::vector<Particle> expected = seededLayout();
    for (int tick = 0; tick < 3; ++tick)
        tickParticles(expected.data(), kParticleCount);
    std::vector<Particle> shared = seededLayout();
    particles = shared.data();
    resetViewState();
    for (int tick = 0; tick < 3; ++tick)
        tickAllParticles();
    particles = nullptr;
    EXPECT_EQ(firstDifference(expected, shared), -1);
}
