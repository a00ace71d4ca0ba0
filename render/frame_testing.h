// The reference frame that tests and benchmarks hold the shipped one against,
// assembled from the shipped frame's stages (render/frame_stages.h). The
// program never links it (the nimbral_render_testing library).
#pragma once

// Which frame to draw: the shipped one, with the sprites in one draw call, or
// the call-for-call reference, the sprites issued one by one (a matrix push,
// two rotations and a pop each) over a fade of the whole window.
enum class SpriteDrawing { kBatched, kOneByOne };
// A whole frame, swap included; SpriteDrawing::kBatched is drawShippedFrame().
void drawFrame(SpriteDrawing sprites);
