// Drawing into a window that a host owns (a screen-saver daemon's full-screen
// window, or the small one of its settings preview) instead of a GLUT window of
// our own. The window's opening and events are the platform's
// (app/host_window_linux.cpp, app/host_window_win32.cpp); the loop that draws
// into it is written once (app/host_window_loop.cpp). Hosts hand their window
// over in one of two ways: X hosts name it after --window-id or in
// XSCREENSAVER_WINDOW, Windows' screen-saver settings after the preview switch,
// "/p <handle>" (app/start_request.h).
#pragma once

#include <cstdint>

enum class HostWindowOpening {
    kOpened,         // frames go there now; its GL context is current
    kAlreadyServed,  // another process of ours draws into that window already
    kNoSuchWindow,
    kInputOnly,   // a window that cannot show anything
    kNoGlVisual,  // no double-buffered RGBA visual with a depth buffer on its screen
    kNoDisplay,
    kNoGlContext,  // a visual, but the display gives no context for it (indirect rendering refused)
};

// Whether this platform draws into a host's window at all: true on X and on
// Windows (the settings' preview); false only where no host hands one over.
bool hostWindowsSupported();

// The display host windows are looked for on, by the name messages show (the
// one given to openHostWindow, or else DISPLAY's value); empty where none is named.
const char* hostDisplayName();

// Makes, inside the host's window of id `window` and covering it (as much of it
// as a screen can show and the driver can draw), a child window of a visual
// that GL can draw into, and makes its context current. Selects nothing on the
// host but its structure changes, so the host keeps its input and pointer.
// `displayName` is the display to open where the platform has displays (the
// command line's -display), nullptr for the usual one.
HostWindowOpening openHostWindow(std::uint32_t window, const char* displayName);

// The same for the root window of the display's default screen, which is drawn
// on as into a host's window (the classic hacks' -root), and which no window
// id stands for: where GL can draw with the root's own visual, on the root
// itself, behind every other window, with its exposures selected too (X11).
// Where no root is drawn on (Windows), kNoSuchWindow.
HostWindowOpening openRootWindow(const char* displayName);

// The loop that stands in for GLUT's: before the first frame and after every
// change of the host's size `reshape`, then `idle` and, when a redisplay was
// asked for, `display`, over and over. Frames keep the display's pace as in a
// window of our own (app/frame_pace.h: the swaps watched, whether the driver
// took the request for swap control or not, `swapControlTaken`), and `delay`
// is the least time in microseconds from one frame's start to the next, kept
// on a steady grid as the display's refresh is (0 or -1: the display's pace
// alone). While no part of the window can be seen, and while the picture
// stands still (pictureResting() in base/frame_rest.h), it runs neither and
// sleeps until the window shows again or an event changes the picture. A
// change of the host's size is drawn as soon as a refresh has passed since the
// last frame, during a long delay too, without a tick of its own: the motion
// keeps its pace, and no two frames share a refresh. Ends the process with
// status 0 when the host's window or our child in it goes, with status 1 and
// one line on standard error when the connection to the display is lost, and
// on Linux on SIGTERM, SIGINT or SIGHUP at once by that signal, as hosts expect
// of a saver they end (drawn on the root itself, once the frame under way is
// done and the root has its background back); never returns.
[[noreturn]] void runHostWindowLoop(long delay, bool swapControlTaken, void (*idle)(), void (*display)(),
                                    void (*reshape)(int, int));

// The frames' output while the loop above runs (see useFrameOutput). The loop
// asks pictureResting() before every wait, so a rest's change needs no word.
void swapHostWindowBuffers();
void requestHostRedisplay();
