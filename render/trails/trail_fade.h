// The trail fade itself: a translucent black over the image of earlier frames,
// over the whole window or over tiles of it.
#pragma once

#include <vector>

#include "render/trails/fade_tiles.h"

// Everything the fade's colour depends on: a window-sized orthographic view
// and the blend of `way`, untextured, unfogged (the fade lies at eye distance
// 0, which fog leaves as it is anyway), neither depth-tested nor written. The
// driver's probe fades in this state too.
void beginFade(const FadeWay& way);
// Rectangles as collectRecentTiles gives them; points of `size` pixels square
// at these centres.
void drawFadeRectangles(const std::vector<int>& corners);
void drawFadePoints(const std::vector<float>& centres, int size);

// The stage of a frame: every pixel's depth cleared and faded.
void fadeWholeWindow(const FadeWay& way);
// The stage of a frame: the tiles drawn into within `spanFrames` frames faded,
// as points of `pointTileSize` where that is not 0, and the depth put back in
// those the last frame drew into.
void fadeRecentTiles(int spanFrames, int pointTileSize, const FadeWay& way);
