// Where the image of earlier frames lives from one frame to the next. Trails
// need the back buffer to hold an earlier frame after a swap; where the driver
// leaves it undefined, a window-sized texture keeps the image instead: drawn
// back at the start of a frame (restoreTrailImage), copied from the finished
// frame before the swap (saveTrailImage).
#pragma once

#include <GL/gl.h>

#include "render/trails/trail_options.h"

// Apart from the sprite texture (10), the only texture object.
constexpr GLuint kTrailTextureName = 11;

// For a reshape, once the back buffer is black: with the texture keeping, the
// texture started black at the new size; with the back buffer, no texture in use.
void startTrailStore(int width, int height, TrailKeeping keeping);
