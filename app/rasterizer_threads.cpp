#include "app/rasterizer_threads.h"

namespace {

// Up to about a 2560 × 1600 screen one thread is cheapest; a 3840 × 2160 frame
// pays for a second one (BENCHMARKS.md).
constexpr long kMostPixelsForOneThread = 4'200'000;

}  // namespace

const char* rasterizerThreadsFor(const char* usersSetting, long framePixels)
{
    if (usersSetting != nullptr || framePixels <= 0)
        return nullptr;
    return framePixels <= kMostPixelsForOneThread ? "1" : "2";
}
