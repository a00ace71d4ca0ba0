// What the trails' owner (trails.cpp) keeps between frames. Only the files of
// this folder and the knobs of tests (trails_testing.cpp) reach it.
#pragma once

#include <optional>

#include "render/driver_function.h"
#include "render/trails/trail_fade.h"
#include "render/trails/trail_types.h"

struct TrailsState {
    // As last chosen, and as the last reshape took them.
    TrailOptions chosen;
    TrailOptions inUse;
    std::optional<DriverFindings> found;
    // The tiled fade leaves the depth of tiles the last frame did not draw
    // into as it is: only right once one frame since the reshape has cleared
    // all of it.
    bool depthClearedSinceReshape = false;
    // Frames after the reshape that still clear the image they draw over:
    // where the swaps exchange two buffers, the second frame meets the one
    // that was shown before the reshape.
    int framesStillClearing = 0;
    // How the probe fetches the driver's functions; tests have it report them
    // missing (render/trails/trails_testing.h).
    DriverFunctionLookup lookUpDriverFunction = driverFunction;
    // The last frame's fade, its tile sets kept so that planning allocates
    // nothing once warm.
    TrailFadePlan fadePlan;
};
extern TrailsState trailsState;

// Which area of the window the next fade darkens, and how: the tiles drawn into
// lately as the options choose, or every pixel. Call once the frame's tiles
// have started (startTileFrame).
void planTrailFade(TrailFadePlan& plan);
// The fade stage over the whole window, every pixel's depth cleared, with this
// blend: the reference frame's.
void fadeTrailsEveryPixel(const FrameView& frame, const FadeWay& way);
