// One tick of the plain step against the shipped tick and each of its
// instruction-set paths, for the program's 500 particles and larger sets.
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/particles_testing.h"
#include "sim/step.h"
#include "sim/tick_fast.h"
#include "sim/tick_testing.h"

namespace {

// A layout seeded as the program seeds, of any size.
std::vector<Particle> seededLayout(int count)
{
    std::vector<Particle> set(count);
    // Reset before the first particle, so that each path starts from the same layout at a given
    // size and their times compare.
    resetRandomGenerator();
    for (Particle& particle : set)
        seedParticle(particle);
    return set;
}

void plainTick(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<Particle> set = seededLayout(count);
    for (auto _ : state) {
        tickParticles(set.data(), count);
        benchmark::DoNotOptimize(set.data());
    }
    // Each unordered pair counts once: 500 particles make 0.5 * 500 * 499 = 124750 pairs a tick.
    // The rate flag multiplies this by the iterations and divides by the time.
    state.counters["pairs/s"] =
        benchmark::Counter(0.5 * count * (count - 1), benchmark::Counter::kIsIterationInvariantRate);
}

void tickOn(benchmark::State& state, TickPath path)
{
    // SkipWithError marks the case but does not leave the function; the return does, before
    // anything is seeded.
    if (!tickPathSupported(path)) {
        state.SkipWithError("this processor lacks the instruction set");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<Particle> set = seededLayout(count);
    // Allocated once, outside the timed loop, so that only ticks are measured. The set is not
    // seeded again between iterations either.
    std::vector<float> scratch(tickScratchFloats(count));
    for (auto _ : state) {
        tickParticlesOn(path, set.data(), count, scratch.data());
        benchmark::DoNotOptimize(set.data());
    }
    state.counters["pairs/s"] =
        benchmark::Counter(0.5 * count * (count - 1), benchmark::Counter::kIsIterationInvariantRate);
}

void shippedTick(benchmark::State& state)
{
    tickOn(state, shippedTickPath());
    state.SetLabel(tickPathName(shippedTickPath()));
}

void configure(benchmark::internal::Benchmark* benchmark)
{
    // Pairs grow with the square of the count: 4000 particles have about 64 times the pairs of
    // 500.
    benchmark->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(plainTick)->Apply(configure);
BENCHMARK(shippedTick)->Apply(configure);
BENCHMARK_CAPTURE(tickOn, sse2, TickPath::kSse2)->Apply(configure);
BENCHMARK_CAPTURE(tickOn, avx2, TickPath::kAvx2)->Apply(configure);
BENCHMARK_CAPTURE(tickOn, avx512, TickPath::kAvx512)->Apply(configure);

BENCHMARK_MAIN();
