// Results pinned from outside the code under test: the first record of the
// first layout worked out here from the generator's first three draws, and
// hashes of the first layout and of the set after 1, 10 and 100 ticks. A change
// of seeding, of the order of a sum or of a rounding fails here; such a change
// must be made on purpose, with new constants.
//
// The hashes hold for a build against glibc's asin, sinf and cosf; another
// C library may round the seeding's sines differently in the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/step.h"
#include "sim/tick_fast.h"
#include "tests/sim/tick_paths.h"
#include "tests/support/layouts.h"

namespace {

// 64-bit FNV-1a over the bytes of the records, in index order.
std::uint64_t fnv1a(const std::vector<Particle>& set)
{
    std::uint64_t hash = 14695981039346656037u;
    const unsigned char* byte = reinterpret_cast<const unsigned char*>(set.data());
    for (std::size_t i = 0; i < set.size() * sizeof(Particle); ++i) {
        hash ^= byte[i];
        hash *= 1099511628211u;
    }
    return hash;
}

constexpr std::uint64_t kFirstLayoutHash = 0xaf5f384cfb6faf54;
constexpr std::uint64_t kHashAfter1Tick = 0x412063a058c84706;
constexpr std::uint64_t kHashAfter10Ticks = 0x25b6cace23b7af76;
constexpr std::uint64_t kHashAfter100Ticks = 0x05232fde731c7f0d;

}  // namespace

TEST(Pinned, FirstRecordOfTheFirstLayoutFromTheFirstThreeDraws)
{
    // With seed 1 the generator's first values are 41, 18467 and 6334: polar,
    // azimuth and mass of particle 0.
    const double polar = 41 / 32767.0;
    const double azimuth = 18467 / 32767.0;
    const double mass = 6334 / 32767.0;
    const float theta = static_cast<float>(std::asin((0.5 - polar) * 2.0) + 1.5707963267948966);
    const float phi = static_cast<float>(azimuth * 6.283185307179586);
    Particle expected;
    expected.x = std::sin(theta) * std::sin(phi);
    expected.y = std::sin(theta) * std::cos(phi);
    expected.z = std::cos(theta);
    expected.vx = expected.vy = expected.vz = 0.0f;
    expected.mass = static_cast<float>(mass * 0.8 + 0.2);
    expected.invMass = 1.0f / expected.mass;

    const Particle first = seededLayout()[0];
    EXPECT_EQ(std::memcmp(&first, &expected, sizeof(Particle)), 0);
    // The same record in closed form, in double: z = 2u - 1, the azimuth from
    // +Y towards +X (here 3.54 rad, so x and y are both negative).
    EXPECT_NEAR(first.z, -0.9974974822229682, 1e-7);
    EXPECT_NEAR(first.x, -0.02750128505252807, 1e-6);
    EXPECT_NEAR(first.y, -0.06513410995245741, 1e-6);
    EXPECT_NEAR(first.mass, 0.354643391216773, 1e-7);
    EXPECT_NEAR(first.invMass, 2.819733920795828, 1e-6);
}

TEST(Pinned, FirstLayoutHash)
{
    EXPECT_EQ(fnv1a(seededLayout()), kFirstLayoutHash);
}

using PinnedTick = TickPathTest;

TEST_P(PinnedTick, HashesAfter1And10And100Ticks)
{
    std::vector<Particle> set = seededLayout();
    std::vector<float> scratch(tickScratchFloats(kParticleCount));
    const struct {
        int ticks;
        std::uint64_t hash;
    } checkpoints[] = {{1, kHashAfter1Tick}, {10, kHashAfter10Ticks}, {100, kHashAfter100Ticks}};
    int done = 0;
    for (const auto& checkpoint : checkpoints) {
        for (; done < checkpoint.ticks; ++done)
            tickParticlesOn(GetParam(), set.data(), kParticleCount, scratch.data());
        EXPECT_EQ(fnv1a(set), checkpoint.hash) << "after " << checkpoint.ticks << " ticks";
    }
}

INSTANTIATE_TEST_SUITE_P(Path, PinnedTick,
                         testing::Values(TickPath::kPlain, TickPath::kSse2, TickPath::kAvx2,
                                         TickPath::kAvx512),
                         tickPathParamName);
