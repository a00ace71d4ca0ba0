// What tests and benchmarks may choose about the trails, and what the driver's
// probe found. Frames never read these: render/trails/trails.h is theirs.
#pragma once

#include <optional>

#include "render/trails/fade_tiles.h"

// Which fade frames use: only the tiles drawn into lately (once the probe has
// found how many fades settle a pixel), or every pixel every frame.
enum class FadeArea { kDrawnTiles, kWholeWindow };

// Where the image of earlier frames lives from one frame to the next: the back
// buffer, where swaps keep it, or a window-sized texture where they do not.
enum class TrailKeeping { kBackBuffer, kTexture };

struct TrailOptions {
    FadeArea area = FadeArea::kDrawnTiles;
    // Edge of a fade tile in pixels.
    int tileSize = kFadeTileSize;
    // Whether tiles may be faded as points where the probe found the driver
    // fades a point exactly as its tile; otherwise always as rectangles.
    bool tilePoints = true;
    // The keeping to use whatever the probe found.
    std::optional<TrailKeeping> keeping;
};

// Takes effect at the next onReshape (the probe, if it has not run yet, checks
// points of this tile size).
void useTrailOptions(const TrailOptions& options);
// As last chosen.
const TrailOptions& trailOptions();

// How the driver's swap treats the back buffer.
enum class BackBufferAfterSwap { kShownFrame, kFrameBefore, kLost };

// The probe's result.
struct DriverFindings {
    BackBufferAfterSwap backBuffer = BackBufferAfterSwap::kShownFrame;
    // How many fades bring every value to one the fade leaves as it is; none
    // when the fade never settles, is not a fixed function of the pixel, or is
    // not the frames' fade: then frames fade the whole window.
    std::optional<int> fadesUntilSettled;
    // Edge of the tiles that may be faded as one point each, as a rectangle
    // fades them; 0 when tiles are faded as rectangles only.
    int pointTileSize = 0;
};

// None until the probe has run.
const std::optional<DriverFindings>& driverFindings();
// How many frames back the tiled fade reaches (the fades that settle a pixel
// times the frames between two that draw into one image); 0 while frames fade
// the whole window for want of a count.
int settlingSpanFrames();
