// The trail fade: a translucent black over the image of earlier frames. Either
// over the whole window, or only over the tiles (render/fade_tiles.h) that the
// fade can still change, which gives the same picture pixel for pixel.
#pragma once

#include <optional>
#include <vector>

enum class FadeArea { kDrawnTiles, kWholeWindow };

// Which fade frames use (kDrawnTiles unless chosen otherwise, and then only
// once the fade's settling is measured). Tests and benchmarks choose.
void useFadeArea(FadeArea area);
FadeArea fadeArea();
// Benchmarks try other tile sizes; takes effect at the next onReshape.
void useFadeTileSize(int pixels);

// For onReshape, with the viewport set and before the buffers are cleared: on
// the first window with room for the ramp, measures in the back buffer how
// many fades it takes every value to stop changing.
void measureFadeSettlingOnce(int width, int height);
// None until measured, and when the fade never settles or is not a fixed
// function of the pixel: then every frame fades the whole window.
std::optional<int> measuredFadesUntilSettled();
// The ramp faded again and again, read back after each fade (the measurement's
// input, for tests). Disturbs the back buffer's lower-left 256 x 4 pixels.
std::vector<std::vector<unsigned char>> readFadedRamp(int fades);
// For onReshape, after the buffers are cleared: every tile clean.
void startFadeArea(int width, int height);

// The depth buffer back to 1.0 at the start of a frame, before the fade. With
// kDrawnTiles only in the boxes the last frame drew into, the one place depth
// was written since, once a whole clear after the reshape has set the rest.
void clearDepthWhereDrawn(FadeArea area);
// The fade of one frame, with the camera not yet set. kWholeWindow fades every
// pixel, as the reference frame does.
void fadeTrails(FadeArea area);
// The fade over the whole window in one quad.
void drawTrailFade();
// After this frame's drawing: the rectangles (corners as in collectRecentTiles)
// that it can have changed, when its fade went by tiles; false when any pixel
// may have changed.
bool collectChangedArea(std::vector<int>& corners);
