/*
 * Opens the display that DISPLAY names or ends the whole program with status 1, so callers get a
 * connection that is not null; an empty DISPLAY is reported as not set.
 */
#include "tests/support/x_display.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>

Display* openRequiredDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr)
        return display;
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        std::fprintf(stderr, "%s: needs an X display, and DISPLAY is not set (run it under xvfb-run)\n",
                     program_invocation_short_name);
    else
        std::fprintf(stderr, "%s: needs an X display, and \"%s\" cannot be opened\n",
                     program_invocation_short_name, name);
    std::exit(1);
}
