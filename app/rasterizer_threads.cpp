#include "app/rasterizer_threads.h"

namespace {

// One thread was cheapest at every size measured, up to 5120 × 2880, on 15
// processors, and held 60 frames a second (BENCHMARKS.md); larger frames get
// a second, so that one thread's work still fits a refresh.
constexpr long kMostPixelsForOneThread = 15'000'000;
// On two processors the renderer's own two threads were as cheap as one, or
// cheaper (at 1920 × 1080); with fewer it starts no more than one.
constexpr int kMostProcessorsForTheDefault = 2;

}  // namespace

const char* rasterizerThreadsFor(const char* usersSetting, long framePixels, int processors)
{
    if (usersSetting != nullptr || framePixels <= 0 || processors <= kMostProcessorsForTheDefault)
        return nullptr;
    return framePixels <= kMostPixelsForOneThread ? "1" : "2";
}
