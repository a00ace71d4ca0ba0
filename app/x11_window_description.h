// What every top-level window of ours tells the desktop on X11: its class
// (nimbral, Nimbral), process, machine and icon, so that it can be matched to
// the menu entry and to this process. Set before the window is mapped, or
// mapped again after (describeTopLevelWindow, app/platform.h).
#pragma once

#include <X11/Xlib.h>

void describeX11Window(Display* display, Window window);
