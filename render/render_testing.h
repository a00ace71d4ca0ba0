// The one reset of the drawing's state for tests: the frames' and the trails'
// state back to the start of a run. What the driver's probe found stays, as
// true of the process's driver as ever, and so do the window's tiles and kept
// image, which the next reshape starts afresh. The program never links it (the
// nimbral_render_testing library).
#pragma once

// The projection's last aspect, the trails' options (taken at the next
// reshape), the probe's lookup of the driver's functions, and the frame-rate
// line hidden on the steady clock.
void resetRenderState();

// The clock the frame-rate line counts seconds on (render/frame_rate_line.h),
// from the next frame on; nullptr for the steady clock. Returns the clock it
// replaces (for SeamGuard, tests/support/seam_guard.h).
using FrameRateClock = double (*)();
FrameRateClock useFrameRateClock(FrameRateClock seconds);
