#include "app/rasterizer_threads.h"

namespace {

// One thread was cheapest at every size measured, up to 5120 × 2880, on 2
// processors and on 15, and held 60 frames a second (BENCHMARKS.md); larger
// frames get a second, so that one thread's work still fits a refresh.
constexpr long kMostPixelsForOneThread = 15'000'000;

}  // namespace

const char* rasterizerThreadsFor(const char* usersSetting, long framePixels)
{
    if (usersSetting != nullptr || framePixels <= 0)
        return nullptr;
    return framePixels <= kMostPixelsForOneThread ? "1" : "2";
}
