/*
 * Puts the drawing's shared state back to its start values and lets tests swap the frame-rate
 * line's clock.
 */
#include "render/render_testing.h"

#include "render/driver_function.h"
#include "render/frame_rate_line.h"
#include "render/frame_rate_line_state.h"
#include "render/frame_state.h"
#include "render/trails/trails_testing.h"

void resetRenderState()
{
    frameState = FrameState{};
    useTrailOptions(TrailOptions{});
    useDriverFunctionLookup(driverFunction);
    // Needs its own reset, because showFrameRateLine carries the clock over.
    useFrameRateClock(nullptr);
    showFrameRateLine(false);
}

FrameRateClock useFrameRateClock(FrameRateClock seconds)
{
    const FrameRateClock replaced = frameRateLine.clock;
    frameRateLine.clock = seconds;
    return replaced;
}
