// Which parts of the window the trail fade can still change. The window is cut
// into square tiles; each remembers the last frame that drew into it. A pixel
// faded often enough after its last drawing holds a value the fade leaves as it
// is, so only tiles drawn into within that many frames need the fade at all.
// Plain bookkeeping: nothing here calls GL.
#pragma once

#include <vector>

// Window pixels from left to right and bottom to top; right and top excluded.
struct PixelBox {
    int left, bottom, right, top;
};

// Edge of a tile in pixels, chosen by measurement (BENCHMARKS.md).
constexpr int kFadeTileSize = 16;

// A grid over a window of this size with every tile clean, as after a reshape
// leaves both buffers black. Counts frames from 0 again. Columns start at the
// window's left edge and rows at its top, so the right column and the bottom
// row may be cut short.
void startFadeTiles(int width, int height, int tileSize = kFadeTileSize);
// The next frame: drawing marked from here on belongs to it.
void startTileFrame();
// This frame draws into (part of) these pixels; outside the window is ignored.
void markDrawn(const PixelBox& box);
void markWholeWindowDrawn();

// Rectangles covering exactly the tiles last drawn into in this frame or the
// `frames` before it, as x, y corner pairs, four corners a rectangle in
// counter-clockwise order. Neighbouring tiles of a row make one rectangle, and
// rows of the same extent one above the other merge. Replaces `corners`. With
// `newestAge`, only the tiles last drawn into at least that many frames ago.
void collectRecentTiles(int frames, std::vector<int>& corners, int newestAge = 0);

// The same tiles split for drawing as points of the tile's size: the centres
// (x, y pairs) of those lying whole inside the window, and the tiles cut by its
// right or bottom edge as rectangles (as above, one a tile). Replaces both.
void collectRecentTileCentres(int frames, std::vector<float>& centres, std::vector<int>& edgeCorners,
                              int newestAge = 0);

// For tests: as if nothing had been drawn into this tile since the reshape
// (rows counted from the bottom one).
void forgetTileDrawing(int column, int row);
