// The frame rate over the picture ("60.0 fps" in the bottom-left corner), as
// screen-saver daemons' "Show frame rate" asks of their hacks: off unless
// asked for, counted over about a second, drawn with GL 1.1 alone (a pixel
// font of its own, as quads: a host's window has no GLUT). It never
// reaches the trails: drawn after the frame's image is kept, and inverted
// (XOR) so that drawing it once more into the same image, before the next fade,
// puts every pixel back as it was.
#pragma once

#include <string>

#include "render/frame_view.h"

// Whether frames show the line; off at the start. Starts the count afresh.
void showFrameRateLine(bool shown);

// The stages of a frame, when shown. Before the kept image comes back: the
// line this buffer holds is taken out again.
void eraseFrameRateLine(const FrameView& frame);
// Once the finished frame is kept, before the swap: the frame counted, and the
// line as the last second's count has it drawn (none before the first second).
void drawFrameRateLine(const FrameView& frame);
// For a reshape, which leaves both buffers black: no line to take out.
void forgetFrameRateLine();

// The line for a rate: one decimal, then " fps".
std::string frameRateText(double framesPerSecond);

// Where the line's pixels lie, in window pixels from the bottom left: the box
// of its longest text.
constexpr int kFrameRateLineLeft = 8;
constexpr int kFrameRateLineBottom = 8;
constexpr int kFrameRateLineWidth = 120;
constexpr int kFrameRateLineHeight = 14;
