// Frames a second drawn into a window (or its children), counted from the
// server's damage reports over the given time.
//
//   frame_rate WINDOW [SECONDS]     (default 10 s)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/frame_counter.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_rate WINDOW [SECONDS]\n");
        return 2;
    }
    const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    FrameCounter counter;
    if (!startCountingFrames(counter, window)) {
        std::fprintf(stderr, "frame_rate: no display, or no DAMAGE extension\n");
        return 1;
    }
    newFrames(counter);
    const auto start = std::chrono::steady_clock::now();
    const long frames = framesDuring(counter, seconds);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f\n", frames / elapsed);
    return 0;
}
