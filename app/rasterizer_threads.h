// How many rasterizer threads Mesa's software renderer (llvmpipe) is asked for.
// By default it starts one per processor it may run on, and for frames of a
// screen's size or less handing the work over costs more than running it side
// by side saves. The renderer reads the count when its screen is made, before
// the first GL context; other drivers never read it.
#pragma once

constexpr char kRasterizerThreadsVariable[] = "LP_NUM_THREADS";

// The count to set for frames of `framePixels` on `processors` (those this
// process may run on, as the renderer counts them), as the variable's value;
// null where the user set the variable (their choice wins), where the
// renderer's own count is as cheap, or where the frames' size is not known.
const char* rasterizerThreadsFor(const char* usersSetting, long framePixels, int processors);
