// The pace of the frames in a window. The driver is asked to swap at most once
// per refresh, but many do not hold to it (software GL, virtual machines,
// remote desktops): their swaps return at once and the loop would draw as fast
// as the processor allows, burning every core and running the motion several
// times too fast. So the interval the swaps actually keep is watched, and where
// frames come faster than the display shows them, each frame waits for its time
// by the clock. While the swaps are watched, after the start or a change, the
// frames wait on trial, so that no burst comes before a lying driver is found
// out. Where the driver's swaps keep the display's pace, nothing waits.
// A host may ask for a longer period between frames (--delay): then every frame
// waits for its time, at that period.
#pragma once

#include <chrono>

using PaceClock = std::chrono::steady_clock;

struct FramePace {
    PaceClock::duration displayPeriod{};  // one refresh of the window's monitor
    // The least time from one frame's start to the next that the host asks
    // for; 0 where it asks for none.
    PaceClock::duration leastPeriod{};
    bool swapControlTaken = false;      // the driver took the request to keep it
    bool waitsForClock = false;         // the swaps were found not to keep the pace
    bool rewatchPending = false;        // the size or monitor changed lately
    PaceClock::time_point rewatchAt{};  // when the change counts as done
    int framesSinceChange = 0;          // frames started since the last restart, capped
    int fastFramesInRow = 0;            // consecutive intervals well under a refresh
    int fastFramesOnTrial = 0;          // such intervals since the last restart, on trial
    PaceClock::time_point lastFrame{};  // the start of the last frame with a tick
    // The start of the last frame drawn, with a tick or between two.
    PaceClock::time_point lastDrawing{};
    PaceClock::time_point nextFrame{};  // the earliest start of the next frame
};

// The rate frames keep where nothing better is known: a common display's.
constexpr double kDefaultRefreshHz = 60.0;

// The refresh rate a frame pace uses: the monitor's, or kDefaultRefreshHz where
// the system reports none (0) or nonsense.
double usableRefreshRate(double reportedHz);

// Starts watching the swaps: at start. Without swap control the frames wait
// for the clock from the first frame on; with it, the first few frames wait on
// trial while the swaps are watched, never a burst of them. `leastPeriod` is the host's least
// time from one frame's start to the next, 0 for none: the frames then keep
// the longer of it and a refresh.
void restartFramePace(FramePace& pace, double reportedHz, bool swapControlTaken,
                      PaceClock::duration leastPeriod = {});

// The window's size or monitor changed `now`, which may change how the driver
// swaps: once no further change has come for a moment (a window being dragged
// larger changes size many times a second), the swaps are watched afresh.
// Until then the frames keep the pace they had, at the new rate.
void framePaceChanged(FramePace& pace, double reportedHz, PaceClock::time_point now);

// What a loop may draw `now`: the frame with a tick once its time has come;
// before it, where an event waits to be drawn (a new size, an exposure), a
// frame without a tick once a refresh has passed since the last frame drawn,
// unless the tick's frame comes within a refresh after that and draws it
// instead (where the swaps keep the pace, at once); otherwise nothing yet.
enum class PacedFrame { kNone, kWithTick, kWithoutTick };
PacedFrame frameDueAt(const FramePace& pace, bool eventWaiting, PaceClock::time_point now);

// When frameDueAt answers other than kNone at the earliest; a time already
// past when a frame may start at once.
PaceClock::time_point nextFrameTime(const FramePace& pace, bool eventWaiting);

// The same as a wait, in whole milliseconds (GLUT's timers count those); 0 when
// a frame may start now.
int millisecondsUntilNextFrame(const FramePace& pace, bool eventWaiting, PaceClock::time_point now);

// A frame with a tick starts `now`: the interval since the last one is
// weighed, and the next frame's time is set.
void frameStarted(FramePace& pace, PaceClock::time_point now);

// A frame without a tick starts `now`: the next frame with a tick comes a
// refresh later at the earliest, so that no two frames share a refresh.
void redrawStarted(FramePace& pace, PaceClock::time_point now);
