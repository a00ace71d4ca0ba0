// The call-for-call reference frame: the sprites issued one by one, a matrix
// push, two rotations and a pop each, over a fade of the whole window. A
// baseline for tests and benchmarks, which hold the shipped frame (onDisplay)
// against it; the program itself never draws it.
#pragma once

// Which frame to draw: the shipped one, or the reference.
enum class SpriteDrawing { kBatched, kOneByOne };
// A whole frame, swap included; onDisplay is drawFrame(SpriteDrawing::kBatched).
void drawFrame(SpriteDrawing sprites);
