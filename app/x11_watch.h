// A window's events read by a thread of its own, on Linux. Xlib's connections
// may not be shared between threads without its thread set-up, so each watcher
// reads an XCB connection of its own, and sleeps until an event comes.
#pragma once

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>

enum class WindowWatch {
    kStarted,       // `watch` runs on a thread of its own
    kNoConnection,  // no second connection to the display could be made
    kWindowGone,    // the window was gone before its events could be selected
};

// Opens a connection to the display of `display`, selects `events` on `window`
// there (checked, so that the server has the selection before this returns) and
// hands both to `watch` on a detached thread.
WindowWatch watchWindowEvents(Display* display, Window window, std::uint32_t events,
                              void (*watch)(xcb_connection_t*, xcb_window_t));
