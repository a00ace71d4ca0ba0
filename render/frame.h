// Frame drawing: the trails' fade (render/trails/), the camera, the reference
// cube and the 500 billboard sprites. The colour buffer is never cleared
// between frames.
#pragma once

constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 1.0;
constexpr double kFarPlane = 100.0;
constexpr float kCameraDistance = 3.0f;

// GLUT reshape handler: projection, viewport, and both colour buffers black;
// frames come again until the new picture stands still.
void onReshape(int width, int height);
// GLUT display handler: one frame, then a buffer swap; counted towards the rest
// of a picture that stands still (app/frame_rest.h).
void onDisplay();

// Which frame to draw: the shipped one, with the sprites in one draw call, or
// the call-for-call reference, the sprites issued one by one (a matrix push,
// two rotations and a pop each) over a fade of the whole window. The reference
// is a baseline for tests and benchmarks, which hold the shipped frame against
// it; the program itself never draws it.
enum class SpriteDrawing { kBatched, kOneByOne };
// A whole frame, swap included; onDisplay is drawFrame(SpriteDrawing::kBatched).
void drawFrame(SpriteDrawing sprites);

// The camera from the view's rotation, as a frame sets it after the fade; the
// frame benchmark times the stages one by one with it.
void setCamera();
