// The GL state around each check of the driver's probe (how swaps treat the
// back buffer, which blend fades, how many fades settle a pixel, how a tile may
// be faded). Checks run from onReshape, whose first call may come before
// initRenderState (a window system that sends the new size while start-up
// restyles the window), or later from tests with any state set. Each one is
// bracketed by these two, so that it sees the state the frames draw with,
// whatever its caller left set, and hands its caller's state back untouched.
#pragma once

#include "render/frame_view.h"

// Saves all of GL's state that a measurement may change, then sets what a
// frame's drawing takes over rather than setting itself: the lasting state
// (render/render_state.h), the viewport over the frame's window, the back buffer drawn
// into and read, no scissor, stencil, logic op, lighting, clip plane or client
// array, the fog switched as the frames have it, and pixels written and read
// as they are, with no transfer, zoom or odd packing.
void beginDriverCheck(const FrameView& frame);
// Puts back everything beginDriverCheck saved, matrix mode and matrices included.
void endDriverCheck();
