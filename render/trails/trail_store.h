// Where the image of earlier frames lives from one frame to the next. Trails
// need the back buffer to hold an earlier frame after a swap; where the driver
// leaves it undefined, a window-sized texture keeps the image instead: drawn
// back at the start of a frame (restoreKeptImage), copied from the finished
// frame before the swap (saveKeptImage). Serves the trails' owner,
// render/trails/trails.cpp.
#pragma once

#include <GL/gl.h>

#include "render/frame_view.h"
#include "render/texture_names.h"
#include "render/trails/trail_types.h"

// For a reshape, once the back buffer is black: with the texture keeping, the
// texture started black at the new size; with the back buffer, no texture in use.
void startTrailStore(int width, int height, TrailKeeping keeping);
// The kept image back into the back buffer; nothing while the back buffer keeps it.
void restoreKeptImage(const FrameView& frame);
// The finished frame into the texture; nothing while the back buffer keeps it.
void saveKeptImage();
