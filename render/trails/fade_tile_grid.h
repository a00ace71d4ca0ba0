// The tiles' memory that fade_tiles.cpp keeps: the grid of the window at its
// last reshape and the frame each tile was last drawn into. Only that file and
// the knobs of tests (trails_testing.cpp) reach it.
#pragma once

#include <climits>
#include <vector>

#include "render/trails/trail_types.h"

// Tiles never drawn into since the reshape: black in both buffers already.
constexpr long long kNeverDrawn = LLONG_MIN / 2;

// The grid of the window at its last reshape, and the frame each tile was last
// drawn into.
struct TileGrid {
    int width = 0;
    int height = 0;
    int tileSize = kFadeTileSize;
    int columns = 0;
    int rows = 0;
    // Rows are counted down from the window's top edge, where the driver's own
    // blocks start (GL's rows run bottom to top): the lowest row is the one cut
    // short, by this many pixels.
    int rowShift = 0;
    long long frame = 0;
    std::vector<long long> lastDrawn;
};
extern TileGrid tileGrid;
