// The owner of the trails: the options, what the driver's probe found, and
// which fade and which keeping frames get from them.
#include "render/trails/trails.h"

#include "render/trails/driver_probe.h"
#include "render/trails/fade_tiles.h"
#include "render/trails/trail_fade.h"
#include "render/trails/trail_store.h"

namespace {

struct Trails {
    // As last chosen, and as the last reshape took them.
    TrailOptions chosen;
    TrailOptions inUse;
    std::optional<DriverFindings> found;
    // The tiled fade leaves the depth of tiles the last frame did not draw
    // into as it is: only right once one frame since the reshape has cleared
    // all of it.
    bool depthClearedSinceReshape = false;
};
Trails trails;

TrailKeeping keepingInUse()
{
    if (trails.inUse.keeping)
        return *trails.inUse.keeping;
    if (trails.found && trails.found->backBuffer == BackBufferAfterSwap::kLost)
        return TrailKeeping::kTexture;
    return TrailKeeping::kBackBuffer;
}

// 1 when each frame draws over the one just shown (a copying swap, or the
// texture), 2 when over the one before it (a swap that exchanges the buffers).
int framesBetweenDrawsIntoOneImage()
{
    const bool exchanges = trails.found && trails.found->backBuffer == BackBufferAfterSwap::kFrameBefore;
    return keepingInUse() == TrailKeeping::kBackBuffer && exchanges ? 2 : 1;
}

int pointTileSizeInUse()
{
    const bool points = trails.inUse.tilePoints && trails.found && trails.found->pointTileSize > 0 &&
                        trails.found->pointTileSize == trails.inUse.tileSize;
    return points ? trails.inUse.tileSize : 0;
}

}  // namespace

void useTrailOptions(const TrailOptions& options)
{
    trails.chosen = options;
}

const TrailOptions& trailOptions()
{
    return trails.chosen;
}

const std::optional<DriverFindings>& driverFindings()
{
    return trails.found;
}

int settlingSpanFrames()
{
    if (!trails.found || !trails.found->fadesUntilSettled)
        return 0;
    return *trails.found->fadesUntilSettled * framesBetweenDrawsIntoOneImage();
}

int framesUntilPictureSettles()
{
    const int span = settlingSpanFrames();
    return span > 0 ? span + 1 : 0;
}

void probeTrailDriverOnce(int width, int height)
{
    const int tileSize = trails.chosen.tileSize;
    if (trails.found || width < probeWidth(tileSize) || height < probeHeight(tileSize))
        return;
    trails.found = probeDriver(tileSize);
}

void startTrails(int width, int height)
{
    trails.inUse = trails.chosen;
    trails.depthClearedSinceReshape = false;
    startTrailStore(width, height, keepingInUse());
    startFadeTiles(width, height, trails.inUse.tileSize);
}

void fadeTrails()
{
    const int span = settlingSpanFrames();
    if (trails.inUse.area == FadeArea::kDrawnTiles && span > 0 && trails.depthClearedSinceReshape) {
        startTileFrame();
        fadeRecentTiles(span, pointTileSizeInUse());
        return;
    }
    fadeTrailsOverWholeWindow();
}

void fadeTrailsOverWholeWindow()
{
    startTileFrame();
    fadeWholeWindow();
    trails.depthClearedSinceReshape = true;
}
