/*
 * Gives tests a way into trailsState and the tile grid, the same objects that frames work from.
 * The setters and resets only store values and draw nothing, so their effect shows once a later
 * reshape, probe or fade reads them. The two fade functions draw at once.
 */
#include "render/trails/trails_testing.h"

#include "render/trails/fade_tile_grid.h"
#include "render/trails/fade_tiles.h"
#include "render/trails/trail_fade.h"
#include "render/trails/trails.h"
#include "render/trails/trails_state.h"

void useTrailOptions(const TrailOptions& options)
{
    trailsState.chosen = options;
}

const TrailOptions& trailOptions()
{
    return trailsState.chosen;
}

const std::optional<DriverFindings>& driverFindings()
{
    return trailsState.found;
}

void forgetDriverFindings()
{
    trailsState.found.reset();
}

DriverFunctionLookup useDriverFunctionLookup(DriverFunctionLookup lookUp)
{
    const DriverFunctionLookup replaced = trailsState.lookUpDriverFunction;
    trailsState.lookUpDriverFunction = lookUp;
    return replaced;
}

void forgetTileDrawing(int column, int row)
{
    // Tiles lie row by row: in a grid 10 columns wide, column 3 of row 2 is entry 23.
    if (column >= 0 && column < tileGrid.columns && row >= 0 && row < tileGrid.rows)
        tileGrid.lastDrawn[static_cast<size_t>(row) * tileGrid.columns + column] = kNeverDrawn;
}

void fadeTrailsOverWholeWindow(const FrameView& frame)
{
    startTileFrame();
    TrailFadePlan wholeWindow;
    wholeWindow.way = FadeWay{};
    drawTrailFade(frame, wholeWindow);
    // This fade has cleared the depth of the whole window, which later tiled fades rely on when
    // they skip untouched tiles.
    trailsState.depthClearedSinceReshape = true;
}

void collectTrailFadeRectangles(std::vector<int>& corners)
{
    collectRecentTiles(TileAges{0, settlingSpanFrames()}, corners);
}

void fadeTrailRectangles(const FrameView& frame, const std::vector<int>& corners)
{
    beginFade(frame, trailsState.found ? trailsState.found->fadeWay : FadeWay{});
    drawFadeRectangles(corners);
}
