// What the GL renderer is told before it starts: the screen's size, from a
// short connection of its own, and variables of the environment it reads.
#include <X11/Xlib.h>
#include <sched.h>

#include <cstdlib>

#include "app/platform.h"

long screenPixelCount()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    const int screen = DefaultScreen(display);
    const long pixels = static_cast<long>(DisplayWidth(display, screen)) * DisplayHeight(display, screen);
    XCloseDisplay(display);
    return pixels;
}

int usableProcessorCount()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof processors, &processors) != 0)
        return 0;
    return CPU_COUNT(&processors);
}

void setEnvironmentVariable(const char* name, const char* value)
{
    setenv(name, value, 1);
}
