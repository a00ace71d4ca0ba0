// The X display that the tests, tools and benchmarks draw on and look at.
#pragma once

#include <X11/Xlib.h>

// Opens the display DISPLAY names. Without one (DISPLAY unset, or a server that
// does not answer) the program ends here, with status 1 and a line that says
// what it needs, rather than failing later on a display that is not there.
Display* openRequiredDisplay();
