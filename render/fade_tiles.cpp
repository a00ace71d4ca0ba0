#include "render/fade_tiles.h"

#include <algorithm>
#include <climits>

namespace {

// Tiles never drawn into since the reshape: black in both buffers already.
constexpr long long kNeverDrawn = LLONG_MIN / 2;

int gridWidth = 0;
int gridHeight = 0;
int tileSize = kFadeTileSize;
int columns = 0;
int rows = 0;
// Rows are counted down from the window's top edge, where the driver's own
// blocks start (GL's rows run bottom to top): the lowest row is the one cut
// short, by this many pixels.
int rowShift = 0;
long long frame = 0;
std::vector<long long> lastDrawn;

// A horizontal run of recent tiles, grown upwards while the rows above have
// a run of the same extent.
struct Run {
    int firstColumn, lastColumn, bottomRow;
};
// Kept between frames so that collecting allocates nothing once warm.
std::vector<Run> openRuns;
std::vector<Run> rowRuns;

int tilesFor(int pixels)
{
    return pixels > 0 ? (pixels + tileSize - 1) / tileSize : 0;
}

void addRectangle(const Run& run, int topRow, std::vector<int>& corners)
{
    const int left = run.firstColumn * tileSize;
    const int right = std::min((run.lastColumn + 1) * tileSize, gridWidth);
    const int bottom = std::max(run.bottomRow * tileSize - rowShift, 0);
    const int top = std::min(topRow * tileSize - rowShift, gridHeight);
    corners.insert(corners.end(), {left, bottom, right, bottom, right, top, left, top});
}

// Tiles last drawn into between these frames, both included.
struct FrameRange {
    long long oldest, newest;
    bool holds(long long drawn) const { return drawn >= oldest && drawn <= newest; }
};

FrameRange framesAgo(int frames, int newestAge)
{
    return FrameRange{frame - frames, frame - newestAge};
}

void collectRowRuns(int row, FrameRange range, std::vector<Run>& runs)
{
    runs.clear();
    const long long* drawn = &lastDrawn[static_cast<size_t>(row) * columns];
    for (int column = 0; column < columns; ++column) {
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
    tileSize = size > 0 ? size : kFadeTileSize;
    gridWidth = std::max(width, 0);
    gridHeight = std::max(height, 0);
    rowShift = (tileSize - gridHeight % tileSize) % tileSize;
    columns = tilesFor(gridWidth);
    rows = tilesFor(gridHeight + rowShift);
    frame = 0;
    lastDrawn.assign(static_cast<size_t>(columns) * rows, kNeverDrawn);
}

void startTileFrame()
{
    ++frame;
}

void markDrawn(const PixelBox& box)
{
    const int left = std::max(box.left, 0);
    const int bottom = std::max(box.bottom, 0);
    const int right = std::min(box.right, gridWidth);
    const int top = std::min(box.top, gridHeight);
    if (left >= right || bottom >= top)
        return;
    for (int row = (bottom + rowShift) / tileSize; row <= (top - 1 + rowShift) / tileSize; ++row) {
        long long* drawn = &lastDrawn[static_cast<size_t>(row) * columns];
        std::fill(drawn + left / tileSize, drawn + (right - 1) / tileSize + 1, frame);
    }
}

void markWholeWindowDrawn()
{
    markDrawn(PixelBox{0, 0, gridWidth, gridHeight});
}

void collectRecentTiles(int frames, std::vector<int>& corners, int newestAge)
{
    corners.clear();
    const FrameRange range = framesAgo(frames, newestAge);
    openRuns.clear();
    for (int row = 0; row < rows; ++row) {
        collectRowRuns(row, range, rowRuns);
        continueRuns(row, openRuns, rowRuns, corners);
    }
    for (const Run& run : openRuns)
        addRectangle(run, rows, corners);
}

void collectRecentTileCentres(int frames, std::vector<float>& centres, std::vector<int>& edgeCorners,
                              int newestAge)
{
    centres.clear();
    edgeCorners.clear();
    const FrameRange range = framesAgo(frames, newestAge);
    const float half = 0.5f * static_cast<float>(tileSize);
    for (int row = 0; row < rows; ++row) {
        const long long* drawn = &lastDrawn[static_cast<size_t>(row) * columns];
        for (int column = 0; column < columns; ++column) {
            if (!range.holds(drawn[column]))
                continue;
            const int left = column * tileSize;
            const int bottom = row * tileSize - rowShift;
            if (left + tileSize <= gridWidth && bottom >= 0 && bottom + tileSize <= gridHeight)
                centres.insert(centres.end(), {static_cast<float>(left) + half, static_cast<float>(bottom) + half});
            else
                addRectangle(Run{column, column, row}, row + 1, edgeCorners);
        }
    }
}

void forgetTileDrawing(int column, int row)
{
    if (column >= 0 && column < columns && row >= 0 && row < rows)
        lastDrawn[static_cast<size_t>(row) * columns + column] = kNeverDrawn;
}
