/*
 * Keeps, for each tile of the window, the number of the frame that last drew into it, and turns
 * tiles within a range of ages into vertices. All functions share one grid, which startFadeTiles
 * must size before marks can register. startTileFrame advances the frame number, marking stamps
 * that number on the tiles a box touches, and the collectors compare the stamps with it.
 * collectRecentTiles merges tiles into rectangles through buffers shared between calls, so two
 * collections must not overlap.
 */
#include "render/trails/fade_tiles.h"

#include <algorithm>

#include "render/trails/fade_tile_grid.h"

TileGrid tileGrid;

namespace {

// A horizontal run of recent tiles, grown upwards while the rows above have
// a run of the same extent.
struct Run {
    int firstColumn, lastColumn, bottomRow;
};
// Kept between frames so that collecting allocates nothing once warm.
struct RunBuffers {
    std::vector<Run> open;
    std::vector<Run> row;
};
RunBuffers runBuffers;

// Rounds up, so a tile cut short still counts: 33 pixels in tiles of 16 need 3.
int tilesFor(int pixels)
{
    return pixels > 0 ? (pixels + tileGrid.tileSize - 1) / tileGrid.tileSize : 0;
}

// topRow is excluded, as is the column after lastColumn. The clamp at 0 cuts the lowest row, which
// rowShift places partly below the window.
void addRectangle(const Run& run, int topRow, std::vector<int>& corners)
{
    const int left = run.firstColumn * tileGrid.tileSize;
    const int right = std::min((run.lastColumn + 1) * tileGrid.tileSize, tileGrid.width);
    const int bottom = std::max(run.bottomRow * tileGrid.tileSize - tileGrid.rowShift, 0);
    const int top = std::min(topRow * tileGrid.tileSize - tileGrid.rowShift, tileGrid.height);
    corners.insert(corners.end(), {left, bottom, right, bottom, right, top, left, top});
}

// Tiles last drawn into between these frames, both included.
struct FrameRange {
    long long oldest, newest;
    bool holds(long long drawn) const { return drawn >= oldest && drawn <= newest; }
};

// Ages count backwards, so the oldest age gives the lowest frame number: at frame 10, ages 2 to 5
// become frames 5 to 8.
FrameRange framesOf(TileAges ages)
{
    return FrameRange{tileGrid.frame - ages.oldest, tileGrid.frame - ages.newest};
}

void collectRowRuns(int row, FrameRange range, std::vector<Run>& runs)
{
    runs.clear();
    const long long* drawn = &tileGrid.lastDrawn[static_cast<size_t>(row) * tileGrid.columns];
    for (int column = 0; column < tileGrid.columns; ++column) {
        if (!range.holds(drawn[column]))
            continue;
        if (!runs.empty() && runs.back().lastColumn == column - 1)
            runs.back().lastColumn = column;
        else
            runs.push_back(Run{column, column, row});
    }
}

// Runs of `row` continue the open runs of the same extent below them; open runs
// that do not go on end below `row` and become rectangles.
void continueRuns(int row, std::vector<Run>& open, std::vector<Run>& current, std::vector<int>& corners)
{
    size_t below = 0;
    for (Run& run : current) {
        while (below < open.size() && open[below].firstColumn < run.firstColumn)
            addRectangle(open[below++], row, corners);
        if (below < open.size() && open[below].firstColumn == run.firstColumn &&
            open[below].lastColumn == run.lastColumn)
            run.bottomRow = open[below++].bottomRow;
    }
    while (below < open.size())
        addRectangle(open[below++], row, corners);
    // The old open runs land in the row buffer, which collectRowRuns clears before refilling.
    open.swap(current);
}

}  // namespace

void startFadeTiles(int width, int height, int size)
{
    tileGrid.tileSize = size > 0 ? size : kFadeTileSize;
    tileGrid.width = std::max(width, 0);
    tileGrid.height = std::max(height, 0);
    // A height of 100 with tiles of 16 gives a shift of 12 and 7 rows, the lowest showing 4
    // pixels. The outer remainder makes the shift 0, not a whole tile, when the height divides
    // evenly.
    tileGrid.rowShift = (tileGrid.tileSize - tileGrid.height % tileGrid.tileSize) % tileGrid.tileSize;
    tileGrid.columns = tilesFor(tileGrid.width);
    tileGrid.rows = tilesFor(tileGrid.height + tileGrid.rowShift);
    tileGrid.frame = 0;
    tileGrid.lastDrawn.assign(static_cast<size_t>(tileGrid.columns) * tileGrid.rows, kNeverDrawn);
}

void startTileFrame()
{
    ++tileGrid.frame;
}

void markTilesDrawn(const PixelBox& box)
{
    const int left = std::max(box.left, 0);
    const int bottom = std::max(box.bottom, 0);
    const int right = std::min(box.right, tileGrid.width);
    const int top = std::min(box.top, tileGrid.height);
    // Leaves before indexing when nothing of the box is inside the window.
    if (left >= right || bottom >= top)
        return;
    for (int row = (bottom + tileGrid.rowShift) / tileGrid.tileSize;
         row <= (top - 1 + tileGrid.rowShift) / tileGrid.tileSize; ++row) {
        long long* drawn = &tileGrid.lastDrawn[static_cast<size_t>(row) * tileGrid.columns];
        // Since right is excluded, the last tile is that of pixel right - 1: a box ending at 32
        // stops in column 1, not 2.
        std::fill(drawn + left / tileGrid.tileSize, drawn + (right - 1) / tileGrid.tileSize + 1,
                  tileGrid.frame);
    }
}

void markAllTilesDrawn()
{
    markTilesDrawn(PixelBox{0, 0, tileGrid.width, tileGrid.height});
}

void collectRecentTiles(TileAges ages, std::vector<int>& corners)
{
    corners.clear();
    const FrameRange range = framesOf(ages);
    runBuffers.open.clear();
    for (int row = 0; row < tileGrid.rows; ++row) {
        collectRowRuns(row, range, runBuffers.row);
        continueRuns(row, runBuffers.open, runBuffers.row, corners);
    }
    // Runs that reach the top row have no row above to end them.
    for (const Run& run : runBuffers.open)
        addRectangle(run, tileGrid.rows, corners);
}

void collectRecentTileCentres(TileAges ages, std::vector<float>& centres, std::vector<int>& edgeCorners)
{
    centres.clear();
    edgeCorners.clear();
    const FrameRange range = framesOf(ages);
    const float half = 0.5f * static_cast<float>(tileGrid.tileSize);
    for (int row = 0; row < tileGrid.rows; ++row) {
        const long long* drawn = &tileGrid.lastDrawn[static_cast<size_t>(row) * tileGrid.columns];
        for (int column = 0; column < tileGrid.columns; ++column) {
            if (!range.holds(drawn[column]))
                continue;
            const int left = column * tileGrid.tileSize;
            const int bottom = row * tileGrid.tileSize - tileGrid.rowShift;
            if (left + tileGrid.tileSize <= tileGrid.width && bottom >= 0 &&
                bottom + tileGrid.tileSize <= tileGrid.height)
                centres.insert(centres.end(),
                               {static_cast<float>(left) + half, static_cast<float>(bottom) + half});
            else
                addRectangle(Run{column, column, row}, row + 1, edgeCorners);
        }
    }
}
