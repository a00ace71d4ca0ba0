// The shipped tick against the plain one: bit for bit, on every instruction-set path.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/view_state.h"
#include "sim/step.h"
#include "sim/tick_fast.h"
#include "sim/tick_testing.h"
#include "tests/sim/tick_paths.h"
#include "tests/support/layouts.h"
#include "tests/support/program_state.h"
#include "tests/support/seam_guard.h"

namespace {

// The shared set's tick runs this entry in the tests that put it in place:
// it notes the path asked for and runs the real tick.
std::vector<TickPath> pathsAskedFor;

void tickNotingPath(TickPath path, Particle* set, int count, float* scratch)
{
    pathsAskedFor.push_back(path);
    tickParticlesOn(path, set, count, scratch);
}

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

constexpr const char* kFieldNames[8] = {"x", "y", "z", "vx", "vy", "vz", "mass", "invMass"};

std::uint32_t wordAt(const Particle& p, int field)
{
    std::uint32_t word;
    std::memcpy(&word, reinterpret_cast<const char*>(&p) + field * sizeof(float), sizeof word);
    return word;
}

bool isNanWord(std::uint32_t word)
{
    return (word & 0x7F800000u) == 0x7F800000u && (word & 0x007FFFFFu) != 0;
}

// Empty when every word is the same or NaN in both (which NaN the plain step
// gives is up to the compiler's operand order); otherwise the first that is not.
std::string firstWordDifference(const std::vector<Particle>& expected, const std::vector<Particle>& actual)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        for (int field = 0; field < 8; ++field) {
            const std::uint32_t want = wordAt(expected[i], field);
            const std::uint32_t got = wordAt(actual[i], field);
            if (want == got || (isNanWord(want) && isNanWord(got)))
                continue;
            std::ostringstream text;
            text << "record " << i << " " << kFieldNames[field] << ": 0x" << std::hex << got
                 << " where the plain tick gives 0x" << want;
            return text.str();
        }
    }
    return "";
}

std::vector<Particle> plainTicks(std::vector<Particle> set, int ticks)
{
    for (int tick = 0; tick < ticks; ++tick)
        tickParticles(set.data(), static_cast<int>(set.size()));
    return set;
}

std::vector<Particle> ticksOn(TickPath path, std::vector<Particle> set, int ticks)
{
    const int count = static_cast<int>(set.size());
    std::vector<float> scratch(tickScratchFloats(count));
    for (int tick = 0; tick < ticks; ++tick)
        tickParticlesOn(path, set.data(), count, scratch.data());
    return set;
}

using VectorTick = TickPathTest;

void expectSameTicks(TickPath path, const std::vector<Particle>& start, int ticks)
{
    EXPECT_EQ(firstDifference(plainTicks(start, ticks), ticksOn(path, start, ticks)), -1);
}

struct NamedLayout {
    std::string name;
    std::vector<Particle> set;
};

// 37 records: several whole vectors of every width and a partial one. The
// hostile record sits in lane 2 of its vector on every path, with partners
// before and after it in the same vector.
constexpr int kHostileCount = 37;
constexpr int kHostileRecord = 18;

std::vector<NamedLayout> hostileLayouts()
{
    const struct {
        const char* name;
        float value;
    } values[] = {{"+inf", std::numeric_limits<float>::infinity()},
                  {"-inf", -std::numeric_limits<float>::infinity()},
                  {"NaN", std::numeric_limits<float>::quiet_NaN()},
                  {"FLT_MAX", FLT_MAX},
                  {"smallest subnormal", std::numeric_limits<float>::denorm_min()}};
    const std::vector<Particle> base = randomLayout(kHostileCount, 5u);
    std::vector<NamedLayout> layouts;
    for (int field = 0; field < 8; ++field) {
        for (const auto& v : values) {
            std::vector<Particle> set = base;
            std::memcpy(reinterpret_cast<char*>(&set[kHostileRecord]) + field * sizeof(float), &v.value,
                        sizeof(float));
            layouts.push_back({std::string(kFieldNames[field]) + " = " + v.name, set});
        }
    }
    // Partners in one vector, and in vectors far apart.
    for (const auto& pair : {std::make_pair(kHostileRecord, kHostileRecord + 1), std::make_pair(3, 30)}) {
        std::vector<Particle> set = base;
        set[pair.second] = set[pair.first];
        layouts.push_back({"records " + std::to_string(pair.first) + " and " + std::to_string(pair.second) +
                               " at one point",
                           set});
        set[pair.second].z = std::nextafter(set[pair.first].z, 2.0f);
        layouts.push_back({"records " + std::to_string(pair.first) + " and " + std::to_string(pair.second) +
                               " one float step apart",
                           set});
    }
    return layouts;
}

}  // namespace

TEST_P(VectorTick, ThousandTicksFromTheFirstLayoutMatchThePlainTickBitForBit)
{
    expectSameTicks(GetParam(), seededLayout(), 1000);
}

TEST_P(VectorTick, RandomLayoutsOfOtherSizesMatchBitForBit)
{
    struct Case {
        int count;
        int ticks;
    } cases[] = {{1, 3}, {2, 5}, {37, 300}, {1000, 6}, {4000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        expectSameTicks(GetParam(), randomLayout(c.count, 1234u + static_cast<unsigned>(c.count)), c.ticks);
    }
}

TEST_P(VectorTick, CoincidentPairsAndSignedZerosMatchBitForBit)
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
    expectSameTicks(GetParam(), set, 40);
    expectSameTicks(GetParam(), alone, 3);
}

TEST_P(VectorTick, NonFiniteRecordsSpreadToTheSameFields)
{
    // Nothing in the program makes them, but a set that holds them must still
    // come out as from the plain tick.
    std::vector<Particle> start = randomLayout(29, 7u);
    start[5].x = std::numeric_limits<float>::quiet_NaN();
    start[12].vy = -std::numeric_limits<float>::quiet_NaN();
    start[20].z = std::numeric_limits<float>::infinity();
    start[26].y = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(firstWordDifference(plainTicks(start, 1), ticksOn(GetParam(), start, 1)), "");
}

TEST_P(VectorTick, HostileLayoutsGiveThePlainTicksWords)
{
    for (const NamedLayout& layout : hostileLayouts()) {
        for (int ticks : {1, 3}) {
            SCOPED_TRACE(layout.name + ", " + std::to_string(ticks) + " ticks");
            const std::vector<Particle> expected = plainTicks(layout.set, ticks);
            EXPECT_EQ(firstWordDifference(expected, ticksOn(GetParam(), layout.set, ticks)), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Path, VectorTick, testing::ValuesIn(kVectorPaths), tickPathParamName);

TEST(FastTick, ShippedPathIsTheWidestTheProcessorHas)
{
    const TickPath shipped = shippedTickPath();
    EXPECT_TRUE(tickPathSupported(shipped));
#if NIMBRAL_TICK_X86_64
    EXPECT_NE(shipped, TickPath::kPlain);
    if (__builtin_cpu_supports("avx512f")) {
        EXPECT_EQ(shipped, TickPath::kAvx512);
    }
#endif
}

TEST(FastTick, TickOfTheSharedSetRunsTheShippedPath)
{
    std::vector<Particle> expected = plainTicks(seededLayout(), 3);
    std::vector<Particle> shared = seededLayout();
    particles = shared.data();
    resetProgramState();
    pathsAskedFor.clear();
    {
        const SeamGuard<TickEntry> noting(useSharedTickEntry, tickNotingPath);
        for (int tick = 0; tick < 3; ++tick)
            tickAllParticles();
    }
    particles = nullptr;
    EXPECT_EQ(firstDifference(expected, shared), -1);
    const std::vector<TickPath> shippedThrice(3, shippedTickPath());
    EXPECT_EQ(pathsAskedFor, shippedThrice) << "the shared set is ticked on the shipped path, once a tick";
}
