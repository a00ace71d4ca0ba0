#include "render/trails/fade_tiles.h"

#include <algorithm>
#include <climits>

namespace {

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
TileGrid grid;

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

int tilesFor(int pixels)
{
    return pixels > 0 ? (pixels + grid.tileSize - 1) / grid.tileSize : 0;
}

void addRectangle(const Run& run, int topRow, std::vector<int>& corners)
{
    const int left = run.firstColumn * grid.tileSize;
    const int right = std::min((run.lastColumn + 1) * grid.tileSize, grid.width);
    const int bottom = std::max(run.bottomRow * grid.tileSize - grid.rowShift, 0);
    const int top = std::min(topRow * grid.tileSize - grid.rowShift, grid.height);
    corners.insert(corners.end(), {left, bottom, right, bottom, right, top, left, top});
}

// Tiles last drawn into between these frames, both included.
struct FrameRange {
    long long oldest, newest;
    bool holds(long long drawn) const { return drawn >= oldest && drawn <= newest; }
};

FrameRange framesOf(TileAges ages)
{
    return FrameRange{grid.frame - ages.oldest, grid.frame - ages.newest};
}

void collectRowRuns(int row, FrameRange range, std::vector<Run>& runs)
{
    runs.clear();
    const long long* drawn = &grid.lastDrawn[static_cast<size_t>(row) * grid.columns];
    for (int column = 0; column < grid.columns; ++column) {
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
    open.swap(current);
}

}  // namespace

void startFadeTiles(int width, int height, int size)
{
    grid.tileSize = size > 0 ? size : kFadeTileSize;
    grid.width = std::max(width, 0);
    grid.height = std::max(height, 0);
    grid.rowShift = (grid.tileSize - grid.height % grid.tileSize) % grid.tileSize;
    grid.columns = tilesFor(grid.width);
    grid.rows = tilesFor(grid.height + grid.rowShift);
    grid.frame = 0;
    grid.lastDrawn.assign(static_cast<size_t>(grid.columns) * grid.rows, kNeverDrawn);
}

void startTileFrame()
{
    ++grid.frame;
}

void markDrawn(const PixelBox& box)
{
    const int left = std::max(box.left, 0);
    const int bottom = std::max(box.bottom, 0);
    const int right = std::min(box.right, grid.width);
    const int top = std::min(box.top, grid.height);
    if (left >= right || bottom >= top)
        return;
    for (int row = (bottom + grid.rowShift) / grid.tileSize; row <= (top - 1 + grid.rowShift) / grid.tileSize; ++row) {
        long long* drawn = &grid.lastDrawn[static_cast<size_t>(row) * grid.columns];
        std::fill(drawn + left / grid.tileSize, drawn + (right - 1) / grid.tileSize + 1, grid.frame);
    }
}

void markWholeWindowDrawn()
{
    markDrawn(PixelBox{0, 0, grid.width, grid.height});
}

void collectRecentTiles(TileAges ages, std::vector<int>& corners)
{
    corners.clear();
    const FrameRange range = framesOf(ages);
    runBuffers.open.clear();
    for (int row = 0; row < grid.rows; ++row) {
        collectRowRuns(row, range, runBuffers.row);
        continueRuns(row, runBuffers.open, runBuffers.row, corners);
    }
    for (const Run& run : runBuffers.open)
        addRectangle(run, grid.rows, corners);
}

void collectRecentTileCentres(TileAges ages, std::vector<float>& centres, std::vector<int>& edgeCorners)
{
    centres.clear();
    edgeCorners.clear();
    const FrameRange range = framesOf(ages);
    const float half = 0.5f * static_cast<float>(grid.tileSize);
    for (int row = 0; row < grid.rows; ++row) {
        const long long* drawn = &grid.lastDrawn[static_cast<size_t>(row) * grid.columns];
        for (int column = 0; column < grid.columns; ++column) {
            if (!range.holds(drawn[column]))
                continue;
            const int left = column * grid.tileSize;
            const int bottom = row * grid.tileSize - grid.rowShift;
            if (left + grid.tileSize <= grid.width && bottom >= 0 && bottom + grid.tileSize <= grid.height)
                centres.insert(centres.end(), {static_cast<float>(left) + half, static_cast<float>(bottom) + half});
            else
                addRectangle(Run{column, column, row}, row + 1, edgeCorners);
        }
    }
}

void forgetTileDrawing(int column, int row)
{
    if (column >= 0 && column < grid.columns && row >= 0 && row < grid.rows)
        grid.lastDrawn[static_cast<size_t>(row) * grid.columns + column] = kNeverDrawn;
}
