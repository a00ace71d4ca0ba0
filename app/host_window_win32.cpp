// Windows starts a screen saver with its own switches and never hands it a
// window to draw into, so there are no hosts to serve here.
#include <cstdlib>

#include "app/host_window.h"

bool hostWindowsSupported()
{
    return false;
}

const char* hostDisplayName()
{
    return "";
}

HostWindowOpening openHostWindow(std::uint32_t /*window*/)
{
    return HostWindowOpening::kNoDisplay;
}

void runHostWindowLoop(long, void (*)(), void (*)(), void (*)(int, int))
{
    std::exit(0);
}

void swapHostWindowBuffers() {}

void requestHostRedisplay() {}

void runHostIdleCalls(bool) {}
