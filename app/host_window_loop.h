// The loop that draws into a host's window (runHostWindowLoop in
// app/host_window.h) is written once, in app/host_window_loop.cpp: the pace, the
// wait while nothing can be seen or the picture rests, the child's size and how
// often it looks at the host. Each platform's host window gives it what only the
// platform can do: its event handling, its look at what the host tells us
// nothing of, its wait for an event and the child's resizing.
#pragma once

#include <chrono>

using HostClock = std::chrono::steady_clock;

// What the loop knows of the host's window, one process-wide value; each
// field starts at its start value, so `hostLoop = HostLoop{}` puts it back.
struct HostLoop {
    int hostWidth = 0;  // the host's window, as last seen
    int hostHeight = 0;
    // The most of the host's window that its screen can show; 0 where the
    // platform sets no such bound.
    int screenWidth = 0;
    int screenHeight = 0;
    int largestViewport[2] = {0, 0};  // GL_MAX_VIEWPORT_DIMS of the window's context
    // Whether any part of our window can be seen: nobody watches a frame while
    // the host's window is unmapped, minimised or wholly covered, so then none
    // is drawn.
    bool seen = true;
    bool sizeChanged = false;  // the host's size changed since the child was fitted to it
    bool redisplayRequested = false;
    // When the loop looks at the host next (lookAtHost); the first look is as it starts.
    HostClock::time_point nextLook;
};
extern HostLoop hostLoop;

// Called by openHostWindow once the window's GL context is current: the host's
// size, the part its screen can show (0 for no bound) and whether it shows.
void noteHostOpened(int width, int height, int screenWidth, int screenHeight, bool seen);

// The platform notes the host's size as it sees it; a new one is followed before the next frame.
void noteHostSize(int width, int height);

// Fits the child to the host's size as last seen, cut to what its screen can
// show and to the driver's largest viewport, and gives the size frames are
// drawn at, the child's.
void fitChildToHost(int& width, int& height);

// What each platform gives the loop.
// Handles the events that have come, between two frames: the host's size
// (noteHostSize), whether the window can be seen (hostLoop.seen), what shows
// again (pictureChanged()), and the end of the process when the host's window
// or our child goes, or a host's signal asks for it.
void handleHostEvents();
// Looks at what changes of the host's no event tells us of, four times a
// second as the loop comes by: whether it shows (hostLoop.seen), and
// its size and end where they are not told either.
void lookAtHost();
// Sleeps until an event comes, or until `deadline` at the latest when
// `untilDeadline`; it wakes for the next look too (hostLoop.nextLook) where
// only a look can find a change that would wake it.
void waitForHostEvent(bool untilDeadline, HostClock::time_point deadline);
// Gives the child the size frames are drawn at.
void resizeChild(int width, int height);
