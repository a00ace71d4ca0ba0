// Runs the simulation alone for many ticks from several layouts, with the tick
// the program ships, and fails on the first non-finite position or velocity.
//
//   sim_soak [TICKS]      (default 1,000,000)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sim/step.h"
#include "sim/tick_fast.h"
#include "sim/tick_testing.h"
#include "tests/support/layouts.h"

namespace {

struct Layout {
    const char* name;
    std::vector<Particle> particles;
};

bool allFinite(const std::vector<Particle>& set)
{
    for (const Particle& p : set)
        for (float value : {p.x, p.y, p.z, p.vx, p.vy, p.vz})
            if (!std::isfinite(value))
                return false;
    return true;
}

std::vector<Layout> layouts()
{
    std::vector<Layout> all;
    all.push_back({"first layout", seededLayout(0)});
    all.push_back({"tenth layout", seededLayout(9)});
    std::vector<Particle> together = seededLayout(0);
    // The whole particle is copied, velocity included, so the pair starts at distance zero with
    // nothing to tell the two apart.
    together[7] = together[3];
    all.push_back({"two bodies at one point", together});
    std::vector<Particle> nearly = seededLayout(0);
    nearly[7] = nearly[3];
    // Moves x by the smallest step a float can take towards 2, so the gap depends on the size of x
    // itself.
    nearly[7].x = std::nextafter(nearly[3].x, 2.0f);
    all.push_back({"two bodies one step of a float apart", nearly});
    std::vector<Particle> tiny = seededLayout(0);
    tiny[7] = tiny[3];
    // The closest pair whose squared distance is still above zero in floats.
    tiny[3].x = 0.0f;
    // 4e-23 squared is 1.6e-45, which rounds to the smallest subnormal float, about 1.4e-45. The
    // other x is zero because next to a coordinate such as 0.5 so small a gap would be rounded
    // away.
    tiny[7].x = 4e-23f;
    all.push_back({"two bodies 4e-23 apart", tiny});
    return all;
}

}  // namespace

int main(int argc, char** argv)
{
    const long ticks = argc > 1 ? std::atol(argv[1]) : 1000000;
    bool failed = false;
    std::vector<float> scratch(tickScratchFloats(kParticleCount));
    std::printf("tick: %s\n", tickPathName(shippedTickPath()));
    // The temporary vector lives until the loop ends, and each layout is advanced in place. A
    // failure doesn't stop the layouts after it.
    for (Layout& layout : layouts()) {
        const auto start = std::chrono::steady_clock::now();
        long tick = 0;
        for (; tick < ticks; ++tick) {
            tickParticlesOn(shippedTickPath(), layout.particles.data(), kParticleCount, scratch.data());
            // Checks after every thousandth tick and after the last: with 2500 ticks, after 1000,
            // 2000 and 2500. Breaking out skips the increment, so tick stays below ticks even when
            // the last check fails, and that marks the failure below.
            if ((tick % 1000 == 999 || tick == ticks - 1) && !allFinite(layout.particles))
                break;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (tick < ticks) {
            // tick counts from zero, hence the added one. The value may have appeared at any tick
            // since the previous check.
            std::printf("FAIL: %s: a non-finite value by tick %ld\n", layout.name, tick + 1);
            failed = true;
        } else {
            std::printf("PASS: %s: %ld ticks in %.0f s, every value finite\n", layout.name, ticks, seconds);
        }
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
