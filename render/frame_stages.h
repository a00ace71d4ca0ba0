// The stages a frame is assembled from, after the trails' own
// (render/trails/trails.h): the shipped frame of onDisplay, and the reference
// frame of tests and benchmarks (render/frame_testing.h), put together from the
// same stages.
#pragma once

#include "render/frame_view.h"

struct DrawnArea;

// The camera from the frame's rotation, as a frame sets it after the fade.
void setCamera(const FrameView& frame);

// A stage that draws the sprites with the camera set, adding what it drew to
// `drawn` (drawSpritesBatched in the shipped frame).
using SpriteStage = void (*)(const FrameView& frame, DrawnArea& drawn);
// The rest of a frame once the trails are faded: the camera, the reference cube
// where the frame shows it, the sprites, what they drew handed to the trails,
// the finished frame kept, the frame rate over it where shown
// (render/frame_rate_line.h) and the buffer swap.
void drawSceneAndSwap(const FrameView& frame, SpriteStage drawSprites);

// The whole shipped frame, swap included; onDisplay is this and the report of
// the frame drawn.
void drawShippedFrame(const FrameView& frame);
