// The pace of the frames in a window of our own. The driver is asked to swap at
// most once per refresh, but many do not hold to it (software GL, virtual
// machines, remote desktops): their swaps return at once and the loop would draw
// as fast as the processor allows, burning every core and running the motion
// several times too fast. So the interval the swaps actually keep is watched,
// and where frames come faster than the display shows them, each frame waits for
// its time by the clock. Where the driver's swaps keep the display's pace,
// nothing waits.
#pragma once

#include <chrono>

using PaceClock = std::chrono::steady_clock;

struct FramePace {
    PaceClock::duration displayPeriod{};  // one refresh of the window's monitor
    bool swapControlTaken = false;        // the driver took the request to keep it
    bool waitsForClock = false;           // the swaps were found not to keep the pace
    bool rewatchPending = false;          // the size or monitor changed lately
    PaceClock::time_point rewatchAt{};    // when the change counts as done
    int framesSinceChange = 0;            // frames started since the last restart, capped
    int fastFramesInRow = 0;              // consecutive intervals well under a refresh
    PaceClock::time_point lastFrame{};
    PaceClock::time_point nextFrame{};  // the earliest start of the next frame
};

// The rate frames keep where nothing better is known: a common display's.
constexpr double kDefaultRefreshHz = 60.0;

// The refresh rate a frame pace uses: the monitor's, or kDefaultRefreshHz where
// the system reports none (0) or nonsense.
double usableRefreshRate(double reportedHz);

// Starts watching the swaps: at start. Without swap control the frames wait
// for the clock from the first frame on.
void restartFramePace(FramePace& pace, double reportedHz, bool swapControlTaken);

// The window's size or monitor changed `now`, which may change how the driver
// swaps: once no further change has come for a moment (a window being dragged
// larger changes size many times a second), the swaps are watched afresh.
// Until then the frames keep the pace they had, at the new rate.
void framePaceChanged(FramePace& pace, double reportedHz, PaceClock::time_point now);

// How long the frame that would start `now` has to wait, in whole
// milliseconds (GLUT's timers count those); 0 when it may start now.
int millisecondsUntilNextFrame(const FramePace& pace, PaceClock::time_point now);

// A frame starts `now`: the interval since the last one is weighed, and the
// next frame's time is set.
void frameStarted(FramePace& pace, PaceClock::time_point now);
