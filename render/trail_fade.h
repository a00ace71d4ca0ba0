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

// How many fades it takes every value of a ramp in the back buffer to stop
// changing, faded in the frames' fade state whatever state GL is in, which it
// leaves as it was. None when the fade never settles, is not a fixed function
// of the pixel, or does not keep four fifths of every value as the frames' fade
// does: then the frames fade the whole window. Disturbs the back buffer's
// lower-left 256 x 4 pixels.
std::optional<int> measureFadeSettling();
// For onReshape, with the viewport set and before the buffers are cleared: the
// measurement above, on the first window with room for the ramp.
void measureFadeSettlingOnce(int width, int height);
// None until measured, and when the measurement above found none: then every
// frame fades the whole window.
std::optional<int> measuredFadesUntilSettled();
// The ramp faded again and again, read back after each fade (the measurement's
// input, for tests). Disturbs the back buffer's lower-left 256 x 4 pixels.
std::vector<std::vector<unsigned char>> readFadedRamp(int fades);
// Whether the driver fades a point of `tile` pixels square as exactly that tile,
// as the frames' fade fades it in a rectangle; checked in the back buffer's
// lower-left corner, in the frames' fade state, GL's state left as it was.
bool pointFadesExactlyOneTile(int tile);
// For onReshape, next to the measurement above: the check above on the first
// window with room. Then tiles are faded as points, which llvmpipe shades for
// less than the same tiles in rectangles; otherwise as rectangles.
void checkTilePointsOnce(int width, int height);
bool fadesTilesAsPoints();
// Tests and benchmarks may keep the rectangles where points would do.
void useTilePoints(bool allowed);
// For onReshape, after the buffers are cleared: every tile clean.
void startFadeArea(int width, int height);

// The start of a frame, with the camera not yet set: the depth buffer back to
// 1.0 and the fade. kWholeWindow clears all depth and fades every pixel, as the
// reference frame does; kDrawnTiles fades only the tiles drawn into lately and
// puts the depth back only in those the last frame drew into (the whole window
// in the first frame after a reshape).
void fadeTrails(FadeArea area);
// The fade over the whole window in one quad.
void drawTrailFade();
// The fade over these rectangles only (corners as collectRecentTiles gives
// them), the depth buffer left as it is: for benchmarks.
void drawFadeOver(const std::vector<int>& corners);
