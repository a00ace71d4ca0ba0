// What the trails' owner (trails.cpp) keeps between frames. Only the files of
// this folder and the knobs of tests (trails_testing.cpp) reach it.
#pragma once

#include <optional>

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
};
extern TrailsState trailsState;
