// What the frame-rate line (frame_rate_line.cpp) keeps from one frame to the
// next; only that file and the reset of tests (render/render_testing.h) reach it.
#pragma once

// Room for the longest line, "9999.9 fps", and its end.
constexpr int kFrameRateTextSize = 16;

struct FrameRateLineState {
    bool shown = false;
    // Seconds on a clock that only goes forward; the steady clock but in tests.
    double (*clock)() = nullptr;
    // The count of the second under way, from its first frame on.
    bool counting = false;
    double countStart = 0.0;
    int framesCounted = 0;
    char text[kFrameRateTextSize] = "";  // empty until the first second is counted
    // The line each image the swaps keep holds, by frame number modulo the
    // frames between two draws into one image: what erasing inverts again.
    char drawnInto[2][kFrameRateTextSize] = {};
    unsigned frameNumber = 0;
};
extern FrameRateLineState frameRateLine;

// The steady clock in seconds, the line's clock unless a test sets another.
double steadySeconds();
