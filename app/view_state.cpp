/*
 * Holds the shared view and passes frame requests on through a table of three function pointers.
 * The table starts out filled with an empty function, so the calls need no null test before
 * useFrameOutput replaces all three at once.
 */
#include "app/view_state.h"

ViewState view;

namespace {

void noWindowYet() {}

FrameOutput frameOutput{noWindowYet, noWindowYet, noWindowYet};

}  // namespace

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
