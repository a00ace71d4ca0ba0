// The loop that draws into a host's window (runHostWindowLoop in
// app/host_window.h) is written once, in app/host_window_loop.cpp; each
// platform's host window gives it these.
#pragma once

#include <chrono>

using HostClock = std::chrono::steady_clock;

// Handles the window's events until `deadline`, and for as long after it as no
// part of the window can be seen, or the picture rests (pictureResting() in
// app/frame_rest.h) and the host's size has not changed, sleeping in between.
// A new size of the host's ends the wait at once while the window can be seen.
void waitForHostFrame(HostClock::time_point deadline);

// What that wait does next, decided once for every platform from what the
// platform knows (whether any part of the window can be seen) and the time.
enum class HostWait {
    kEnd,            // the frame is due, or the host's size changed
    kUntilDeadline,  // sleep until the deadline or an event
    kAsleep,         // nothing to draw: sleep until an event
};
HostWait nextHostWait(bool windowSeen, HostClock::time_point now, HostClock::time_point deadline);

// Fits the child to the host's size as last seen, and gives the size frames
// are drawn at, the child's.
void fitChildToHost(int& width, int& height);

// The platform notes a new size of the host's window; the loop fits the child
// to it before the next frame.
void noteHostSizeChange();
bool hostSizeChangePending();

// What the platform looks at once after each frame.
void afterHostFrame();
