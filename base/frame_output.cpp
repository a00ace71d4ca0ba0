/*
 * Forwards buffer swaps, redisplay requests and rest changes to the functions installed last;
 * until useFrameOutput runs, they do nothing.
 */
#include "base/frame_output.h"

namespace {

void noWindowYet() {}

}  // namespace

FrameOutput frameOutput{noWindowYet, noWindowYet, noWindowYet};

void useFrameOutput(FrameOutput output)
{
    frameOutput = output;
}

void swapFrameBuffers()
{
    frameOutput.swapBuffers();
}

void requestRedisplay()
{
    frameOutput.postRedisplay();
}

void tellLoopRestChanged()
{
    frameOutput.restChanged();
}
