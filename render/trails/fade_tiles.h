// Which parts of the window the trail fade can still change. The window is cut
// into square tiles; each remembers the last frame that drew into it. A pixel
// faded often enough after its last drawing holds a value the fade leaves as it
// is, so only tiles drawn into within that many frames need the fade at all.
// Plain bookkeeping: nothing here calls GL. Serves the trails' owner,
// render/trails/trails.cpp.
#pragma once

#include <vector>

#include "render/drawn_area.h"
#include "render/trails/trail_types.h"

// A grid over a window of this size with every tile clean, as after a reshape
// leaves both buffers black. Counts frames from 0 again. Columns start at the
// window's left edge and rows at its top, so the right column and the bottom
// row may be cut short.
void startFadeTiles(int width, int height, int tileSize = kFadeTileSize);
// The next frame: drawing marked from here on belongs to it.
void startTileFrame();
// This frame draws into (part of) these pixels; outside the window is ignored.
void markTilesDrawn(const PixelBox& box);
void markAllTilesDrawn();

// Tiles last drawn into between `newest` and `oldest` frames ago, both
// included; 0 is this frame.
struct TileAges {
    int newest, oldest;
};

// Rectangles covering exactly the tiles of these ages, as x, y corner pairs,
// four corners a rectangle in counter-clockwise order. Neighbouring tiles of a
// row make one rectangle, and rows of the same extent one above the other
// merge. Replaces `corners`.
void collectRecentTiles(TileAges ages, std::vector<int>& corners);

// The same tiles split for drawing as points of the tile's size: the centres
// (x, y pairs) of those lying whole inside the window, and the tiles cut by its
// right or bottom edge as rectangles (as above, one a tile). Replaces both.
void collectRecentTileCentres(TileAges ages, std::vector<float>& centres, std::vector<int>& edgeCorners);
