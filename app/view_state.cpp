#include "app/view_state.h"

std::int32_t windowWidth = 800;
std::int32_t windowHeight = 600;
float rotationX = 0.0f;
float rotationY = 0.0f;
std::int32_t lastPointerX = 0;
std::int32_t lastPointerY = 0;
bool running = true;
bool showBox = false;
bool fogOn = false;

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
