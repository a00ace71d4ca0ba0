// The owner of the trails: the options, what the driver's probe found, and
// which fade and which keeping frames get from them; each function of
// render/trails/trails.h is defined here, from the folder's other files.
#include "render/trails/trails.h"

#include <GL/gl.h>

#include "render/trails/driver_probe.h"
#include "render/trails/fade_tiles.h"
#include "render/trails/trail_fade.h"
#include "render/trails/trail_store.h"
#include "render/trails/trails_state.h"

TrailsState trailsState;

namespace {

// The frames after a reshape that may meet an image of before it: the first
// meets the back buffer the reshape cleared, the second the other buffer.
constexpr int kFramesMeetingOldImages = 2;

TrailKeeping keepingInUse()
{
    if (trailsState.inUse.keeping)
        return *trailsState.inUse.keeping;
    if (trailsState.found && trailsState.found->backBuffer == BackBufferAfterSwap::kLost)
        return TrailKeeping::kTexture;
    return TrailKeeping::kBackBuffer;
}

int pointTileSizeInUse()
{
    const bool points = trailsState.inUse.tilePoints && trailsState.found &&
                        trailsState.found->pointTileSize > 0 &&
                        trailsState.found->pointTileSize == trailsState.inUse.tileSize;
    return points ? trailsState.inUse.tileSize : 0;
}

// Black over the image until the probe has found a cheaper way with its bytes.
FadeWay fadeWayInUse()
{
    return trailsState.found ? trailsState.found->fadeWay : FadeWay{};
}

void collectFadeTiles(TileAges ages, int pointTileSize, FadeTileSet& tiles)
{
    if (pointTileSize > 0) {
        collectRecentTileCentres(ages, tiles.centres, tiles.corners);
    } else {
        tiles.centres.clear();
        collectRecentTiles(ages, tiles.corners);
    }
}

}  // namespace

void planTrailFade(TrailFadePlan& plan)
{
    const int span = settlingSpanFrames();
    plan.way = fadeWayInUse();
    plan.wholeWindow =
        trailsState.inUse.area != FadeArea::kDrawnTiles || span == 0 || !trailsState.depthClearedSinceReshape;
    plan.pointTileSize = plan.wholeWindow ? 0 : pointTileSizeInUse();
    if (plan.wholeWindow)
        return;
    // The tiles of the last frame apart, for the fade that puts their depth back.
    constexpr int kLastFrame = 1;
    collectFadeTiles(TileAges{kLastFrame + 1, span}, plan.pointTileSize, plan.older);
    collectFadeTiles(TileAges{0, kLastFrame}, plan.pointTileSize, plan.lastFrame);
}

int framesBetweenDrawsIntoOneImage()
{
    const bool exchanges =
        trailsState.found && trailsState.found->backBuffer == BackBufferAfterSwap::kFrameBefore;
    return keepingInUse() == TrailKeeping::kBackBuffer && exchanges ? 2 : 1;
}

int settlingSpanFrames()
{
    if (!trailsState.found || !trailsState.found->fadesUntilSettled)
        return 0;
    return *trailsState.found->fadesUntilSettled * framesBetweenDrawsIntoOneImage();
}

int framesUntilPictureSettles()
{
    const int span = settlingSpanFrames();
    return span > 0 ? span + 1 : 0;
}

void probeTrailDriverOnce(const FrameView& frame)
{
    const int tileSize = trailsState.chosen.tileSize;
    if (trailsState.found || frame.width < probeWidth(tileSize) || frame.height < probeHeight(tileSize))
        return;
    trailsState.found = probeDriver(frame, tileSize, trailsState.lookUpDriverFunction);
}

void startTrails(int width, int height)
{
    trailsState.inUse = trailsState.chosen;
    trailsState.depthClearedSinceReshape = false;
    // After a copying swap, or with the texture, each frame draws over the one
    // before, black from the reshape on; where the swaps exchange two buffers,
    // or before the probe has found out, the second frame meets the image shown
    // before the reshape.
    const bool otherImageMet = !trailsState.found || framesBetweenDrawsIntoOneImage() == 2;
    trailsState.framesStillClearing =
        keepingInUse() == TrailKeeping::kBackBuffer && otherImageMet ? kFramesMeetingOldImages : 0;
    startTrailStore(width, height, keepingInUse());
    startFadeTiles(width, height, trailsState.inUse.tileSize);
}

void restoreTrailImage(const FrameView& frame)
{
    // Before the kept image, which is black after a reshape where a texture keeps it.
    if (trailsState.framesStillClearing > 0) {
        --trailsState.framesStillClearing;
        glClear(GL_COLOR_BUFFER_BIT);
    }
    restoreKeptImage(frame);
}

void fadeTrails(const FrameView& frame)
{
    startTileFrame();
    planTrailFade(trailsState.fadePlan);
    drawTrailFade(frame, trailsState.fadePlan);
    if (trailsState.fadePlan.wholeWindow)
        trailsState.depthClearedSinceReshape = true;
}

void saveTrailImage()
{
    saveKeptImage();
}

void markDrawn(const DrawnArea& drawn)
{
    if (drawn.wholeWindow)
        markAllTilesDrawn();
    for (const PixelBox& box : drawn.boxes)
        markTilesDrawn(box);
}
