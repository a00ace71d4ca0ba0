// The trails: the image of earlier frames kept from one frame to the next and
// darkened a little every frame. This header is all that frames use, and
// trails.cpp defines all of it; the other files of this folder serve it through
// headers of their own, and the knobs of tests and benchmarks are in
// render/trails/trails_testing.h.
//
// Why the fade is tiled: software rasterisers such as Mesa's llvmpipe fill every
// pixel they blend, so a fade over the whole window costs a full-screen blend
// every frame, whatever the scene draws. A pixel faded often enough after it was
// last drawn holds a value the fade leaves as it is, so the fade here touches
// only the tiles drawn into within the frames a pixel needs to settle: the same
// picture pixel for pixel. At 3840 x 2160 on llvmpipe that took the shipped frame
// from 45 to 53 ms of CPU with the whole-window fade to 9.3 to 10.3 ms, in three
// runs of the frame benchmark (BENCHMARKS.md).
//
// How many fades settle a pixel, whether swaps keep the back buffer, whether a
// tile may be faded as one point, and which blend fades to the same bytes at
// the least cost all depend on the driver: one probe at the first reshape with
// room for it finds out. Until then, and when the fade is found not to settle,
// frames fade the whole window with black over the image and keep the trails
// in the back buffer.
#pragma once

#include "render/drawn_area.h"
#include "render/frame_view.h"

// For onReshape, with the viewport set and before the back buffer is cleared:
// the driver's probe, once, on the first window with room for it, in the
// window and with the fog of `frame`.
void probeTrailDriverOnce(const FrameView& frame);
// For onReshape, once the back buffer is black: the trails start afresh at
// this size, with the options last chosen. Where the swaps exchange two
// buffers, the frames clear the other one (restoreTrailImage), so no swap is
// needed to clear it.
void startTrails(int width, int height);

// The stages of a frame that belong to the trails, in the order a frame runs
// them; each sets the GL state it draws with.
// The kept image back into the back buffer (nothing where the back buffer keeps
// it); black in the first two frames after a reshape where the swaps exchange
// two buffers or are not known yet, since the second meets the image shown
// before the reshape.
void restoreTrailImage(const FrameView& frame);
// The depth buffer back to 1.0 and the fade, with the camera not yet set: over
// the tiles drawn into lately as the options choose, putting the depth back
// only in those the last frame drew into.
void fadeTrails(const FrameView& frame);
// The finished frame into the kept image, before the swap.
void saveTrailImage();

// What the stages drawing the scene drew into, handed over by the frame once
// they are done; outside the window is ignored.
void markDrawn(const DrawnArea& drawn);

// 1 when each frame draws over the one just shown (a copying swap, or the
// texture), 2 when over the one before it (a swap that exchanges the buffers).
int framesBetweenDrawsIntoOneImage();

// How many frames back the tiled fade reaches (the fades that settle a pixel
// times the frames between two that draw into one image); 0 while frames fade
// the whole window for want of a count.
int settlingSpanFrames();

// How many frames, from one that changes the scene on and that one included,
// it takes until a frame of the same scene leaves the picture as it is: every
// pixel drawn into before the change then has been faded until it settled, in
// each image the swaps keep. 0 while the count of fades that settle a pixel is
// not known.
int framesUntilPictureSettles();
