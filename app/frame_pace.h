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
    bool waitsForClock = false;           // the swaps were found not to keep the pace
    int framesSinceChange = 0;            // frames started since the last restart, capped
    int fastFramesInRow = 0;              // consecutive intervals well under a refresh
    PaceClock::time_point lastFrame{};
    PaceClock::time_point nextFrame{};    // the earliest start of the next frame
};

// The refresh rate a frame pace uses: the monitor's, or 60 where the system
// reports none (0) or nonsense.
double usableRefreshRate(double reportedHz);

// Starts watching the swaps afresh: at start, and after each change of size or
// monitor, which may change how the driver swaps. Without swap control the
// frames wait for the clock from the first frame on.
void restartFramePace(FramePace& pace, double reportedHz, bool swapControlTaken);

// How long the frame that would start `now` has to wait, in whole
// milliseconds (GLUT's timers count those); 0 when it may start now.
int millisecondsUntilNextFrame(const FramePace& pace, PaceClock::time_point now);

// A frame starts `now`: the interval since the last one is weighed, and the
// next frame's time is set.
void frameStarted(FramePace& pace, PaceClock::time_point now);
