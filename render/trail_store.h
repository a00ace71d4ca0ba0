// Where the image of earlier frames lives from one frame to the next. Trails
// need the back buffer to hold an earlier frame after a swap; where the platform
// leaves it undefined, a window-sized texture keeps the image instead: drawn
// back at the start of a frame, copied from the finished frame before the swap.
#pragma once

#include <GL/gl.h>

enum class TrailKeeping { kBackBuffer, kTexture };

// Apart from the sprite texture (10), the only texture object.
constexpr GLuint kTrailTextureName = 11;

// Marks the back buffer, swaps twice and reads it back: true when it holds one
// of the marked frames, as it does after a copying or an exchanging swap. Works
// in whatever GL state it is called, and leaves it as it was; marks one corner
// pixel of both buffers, which the caller then clears.
bool backBufferSurvivesSwaps();

// How many frames lie between two that draw into the same image: 1 when each
// frame draws over the one just shown (a copying swap, or the texture), 2 when
// over the one before it (a swap that exchanges the two buffers).
int framesBetweenDrawsIntoOneBuffer();

// What the first reshape found (kBackBuffer until then).
TrailKeeping detectedTrailKeeping();
TrailKeeping trailKeeping();
// Chooses the keeping instead of the detection; takes effect at the next onReshape.
void useTrailKeeping(TrailKeeping keeping);

// For onReshape, with the viewport set: the detection on the first call with a
// real size, before the buffers are cleared, then the texture started black at
// the new size once the back buffer is.
void detectTrailKeepingOnce(int width, int height);
void startTrailStore(int width, int height);
// For onDisplay: the kept image into the back buffer before the fade, and the
// finished frame into the texture before the swap. Nothing on the back-buffer path.
void restoreTrailImage();
void saveTrailImage();
