#include "app/view_state.h"

#include "app/frame_rest.h"

std::int32_t windowWidth = 800;
std::int32_t windowHeight = 600;
float rotationX = 0.0f;
float rotationY = 0.0f;
std::int32_t lastPointerX = 0;
std::int32_t lastPointerY = 0;
bool running = true;
bool showBox = false;
bool fogOn = false;

void resetViewState()
{
    windowWidth = 800;
    windowHeight = 600;
    rotationX = 0.0f;
    rotationY = 0.0f;
    lastPointerX = 0;
    lastPointerY = 0;
    running = true;
    showBox = false;
    fogOn = false;
    resetFrameRest();
}

namespace {

void noWindowYet() {}
void noLoopYet(bool) {}

FrameOutput frameOutput{noWindowYet, noWindowYet, noLoopYet};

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

void runIdleCalls(bool run)
{
    frameOutput.runIdleCalls(run);
}
