// The trail fade itself: a translucent black over the image of earlier frames,
// over the whole window or over tiles of it.
#pragma once

#include <vector>

#include "render/frame_view.h"
#include "render/trails/fade_tiles.h"

// Everything the fade's colour depends on: an orthographic view over the
// frame's window and the blend of `way`, untextured, unfogged (the fade lies at eye distance
// 0, which fog leaves as it is anyway), neither depth-tested nor written. The
// driver's probe fades in this state too.
void beginFade(const FrameView& frame, const FadeWay& way);
// Rectangles as collectRecentTiles gives them; points of `size` pixels square
// at these centres.
void drawFadeRectangles(const std::vector<int>& corners);
void drawFadePoints(const std::vector<float>& centres, int size);

// Tiles of the window as they are drawn: centres of points where the driver
// fades a point as exactly its tile, rectangles for the rest.
struct FadeTileSet {
    std::vector<float> centres;
    std::vector<int> corners;
};

// What a frame's fade darkens and how, as the trails' owner plans it
// (planTrailFade, render/trails/trails.cpp).
struct TrailFadePlan {
    // Every pixel, its depth cleared too; the tile sets are then left out.
    bool wholeWindow = true;
    FadeWay way;
    // The points' size in pixels; 0 where the tiles are all rectangles.
    int pointTileSize = 0;
    // The tiles drawn into before the last frame, faded in colour alone, and
    // those the last frame drew into, whose depth the fade puts back. Kept
    // between frames so that planning allocates nothing once warm.
    FadeTileSet older;
    FadeTileSet lastFrame;
};

// The stage of a frame: the fade as planned.
void drawTrailFade(const FrameView& frame, const TrailFadePlan& plan);
