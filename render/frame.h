// Frame drawing: the trails' fade (render/trails/), the camera, the reference
// cube and the 500 billboard sprites. The colour buffer is never cleared
// between frames.
#pragma once

#include "render/frame_view.h"

constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 1.0;
constexpr double kFarPlane = 100.0;
constexpr float kCameraDistance = 3.0f;

// GLUT reshape handler: projection, viewport, and both colour buffers black;
// frames come again until the new picture stands still.
void onReshape(int width, int height);
// GLUT display handler: one frame, then a buffer swap; counted towards the rest
// of a picture that stands still (base/frame_rest.h).
void onDisplay();

// The view state and the window's size as they stand, as the handlers hand
// them to a frame's stages: the one place the frames read the view state.
FrameView frameViewNow();
