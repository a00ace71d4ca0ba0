// Counting the frames drawn into a window from outside the program: every buffer
// swap puts the whole picture into the window once, and the server reports each
// such damage as it happens. Drawing into a window's children counts too, so a
// host's window counts the frames of the window drawn inside it.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

struct FrameCounter {
    Display* display = nullptr;  // a connection of the counter's own
    int eventBase = 0;
    Damage damage = 0;
    // The times the window got a new size: a window with a background of its
    // own is painted by the server then, which damages it as a frame does.
    long sizeChanges = 0;
    int width = 0;
    int height = 0;
};

// Starts counting on `window` of the display named (the test's X server when
// none is); false when the server has no DAMAGE extension.
bool startCountingFrames(FrameCounter& counter, Window window, const char* displayName = nullptr);
void stopCountingFrames(FrameCounter& counter);
// The reports that have come since the last call, all that the server sent
// before this call included; new sizes are counted in `sizeChanges`.
long newFrames(FrameCounter& counter);
// Counts for `seconds`, waking as soon as the server has something to say.
long framesDuring(FrameCounter& counter, double seconds);
