// Frame drawing: the fading trail quad, the camera, the reference cube and the
// 500 billboard sprites. The colour buffer is never cleared between frames.
#pragma once

constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 1.0;
constexpr double kFarPlane = 100.0;
constexpr float kCameraDistance = 3.0f;
constexpr float kRedFactor = 1e7f;
constexpr float kSpriteHalfSizeFactor = 0.01f;

// GLUT reshape handler: projection, viewport, and both colour buffers black;
// frames come again until the new picture stands still.
void onReshape(int width, int height);
// GLUT display handler: one frame, then a buffer swap; counted towards the rest
// of a picture that stands still (app/frame_rest.h).
void onDisplay();

// The parts of a frame, in the order onDisplay runs them after the trail fade
// (render/trails/trails.h); tests use them too. Each sets the GL state it draws
// with and marks where it draws.
void setCamera();
void drawReferenceCube();
void drawSpritesOneByOne();

// Which frame to draw: the shipped one (sprites batched, the fade as the trail
// options choose), or the reference that issues the sprites' calls one by one over
// a fade of the whole window (tests and benchmarks compare the two).
enum class SpriteDrawing { kBatched, kOneByOne };
// A whole frame, swap included; onDisplay is drawFrame(SpriteDrawing::kBatched).
void drawFrame(SpriteDrawing sprites);
