#include "app/frame_pace.h"

#include <cmath>

namespace {

// The first frames after a change are not weighed: a driver may queue a few
// swaps before its first one blocks.
constexpr int kFramesBeforeWeighing = 3;
// Frames this many times in a row well under a refresh apart are no display's
// pace: a late frame may be followed by one short interval, never by three.
constexpr int kFastFramesToWait = 3;
// Until the swaps have been watched over that many intervals, frames wait for
// the clock all the same (a trial): the ones not weighed a refresh, the
// weighed ones half a refresh, which is well under one where the swaps do not
// wait and never shorter than a refresh where they do. So a lying driver gets
// a refresh and a half ahead of the display at most, at the start or after a
// change, never a burst of frames. A trial that saw a fast interval ends
// waiting for the clock; one that saw none, with trust.
constexpr int kFramesOnTrial = kFramesBeforeWeighing + 1 + kFastFramesToWait;

// How long a new size or monitor has to stand before the swaps are watched
// afresh, on trial.
constexpr std::chrono::milliseconds kChangeSettles{300};

// Beyond what any monitor shows; a report above it is taken as none.
constexpr double kHighestRefreshHz = 1000.0;

bool wellUnderARefresh(const FramePace& pace, PaceClock::duration interval)
{
    return interval * 4 < pace.displayPeriod * 3;
}

PaceClock::duration periodOf(double reportedHz)
{
    const std::chrono::duration<double> period(1.0 / usableRefreshRate(reportedHz));
    return std::chrono::duration_cast<PaceClock::duration>(period);
}

void rewatchSwaps(FramePace& pace)
{
    pace.rewatchPending = false;
    pace.framesSinceChange = 0;
    pace.fastFramesInRow = 0;
    pace.fastFramesOnTrial = 0;
    pace.waitsForClock = !pace.swapControlTaken;
}

// A host's period longer than a refresh is kept by the clock whatever the swaps do.
bool onTheGrid(const FramePace& pace)
{
    return pace.waitsForClock || pace.leastPeriod > pace.displayPeriod;
}

bool onTrial(const FramePace& pace)
{
    return !pace.waitsForClock && pace.framesSinceChange < kFramesOnTrial;
}

bool pacedByClock(const FramePace& pace)
{
    return onTheGrid(pace) || onTrial(pace);
}

// The wait after a frame on trial, from its start.
PaceClock::duration trialWait(const FramePace& pace)
{
    return pace.framesSinceChange <= kFramesBeforeWeighing ? pace.displayPeriod : pace.displayPeriod / 2;
}

PaceClock::duration framePeriod(const FramePace& pace)
{
    return pace.leastPeriod > pace.displayPeriod ? pace.leastPeriod : pace.displayPeriod;
}

void weighInterval(FramePace& pace, PaceClock::duration interval)
{
    const bool fast = wellUnderARefresh(pace, interval);
    pace.fastFramesInRow = fast ? pace.fastFramesInRow + 1 : 0;
    pace.fastFramesOnTrial += fast && onTrial(pace);
    if (pace.fastFramesInRow >= kFastFramesToWait)
        pace.waitsForClock = true;
}

}  // namespace

double usableRefreshRate(double reportedHz)
{
    if (!(reportedHz >= 1.0) || reportedHz > kHighestRefreshHz)
        return kDefaultRefreshHz;
    return reportedHz;
}

void restartFramePace(FramePace& pace, double reportedHz, bool swapControlTaken,
                      PaceClock::duration leastPeriod)
{
    pace = FramePace{};
    pace.displayPeriod = periodOf(reportedHz);
    pace.leastPeriod = leastPeriod;
    pace.swapControlTaken = swapControlTaken;
    rewatchSwaps(pace);
}

void framePaceChanged(FramePace& pace, double reportedHz, PaceClock::time_point now)
{
    pace.displayPeriod = periodOf(reportedHz);
    pace.rewatchPending = true;
    pace.rewatchAt = now + kChangeSettles;
}

PaceClock::time_point nextFrameTime(const FramePace& pace, bool eventWaiting)
{
    if (!pacedByClock(pace))
        return pace.lastDrawing;
    // An event's frame a refresh after the last one drawn, unless the tick's
    // frame comes within a refresh after that: then the event waits for it,
    // rather than pushing the tick later and slowing the motion.
    const PaceClock::time_point redraw = pace.lastDrawing + pace.displayPeriod;
    return eventWaiting && redraw + pace.displayPeriod <= pace.nextFrame ? redraw : pace.nextFrame;
}

PacedFrame frameDueAt(const FramePace& pace, bool eventWaiting, PaceClock::time_point now)
{
    if (!pacedByClock(pace) || now >= pace.nextFrame)
        return PacedFrame::kWithTick;
    return now >= nextFrameTime(pace, eventWaiting) ? PacedFrame::kWithoutTick : PacedFrame::kNone;
}

int millisecondsUntilNextFrame(const FramePace& pace, bool eventWaiting, PaceClock::time_point now)
{
    const PaceClock::time_point next = nextFrameTime(pace, eventWaiting);
    if (now >= next)
        return 0;
    // Rounded to the nearest: the next frame's time stays on the grid of its
    // period, so a frame a fraction early is made up by the next one.
    const std::chrono::duration<double, std::milli> wait = next - now;
    return static_cast<int>(std::lround(wait.count()));
}

void frameStarted(FramePace& pace, PaceClock::time_point now)
{
    if (pace.rewatchPending && now >= pace.rewatchAt)
        rewatchSwaps(pace);
    const bool wasOnTrial = onTrial(pace);
    if (pace.framesSinceChange > kFramesBeforeWeighing && !pace.waitsForClock)
        weighInterval(pace, now - pace.lastFrame);
    if (pace.framesSinceChange < kFramesOnTrial)
        ++pace.framesSinceChange;
    if (wasOnTrial && !onTrial(pace) && pace.fastFramesOnTrial > 0)
        pace.waitsForClock = true;
    pace.lastFrame = now;
    pace.lastDrawing = now;
    if (!pacedByClock(pace)) {
        pace.nextFrame = now;
        return;
    }
    if (!onTheGrid(pace)) {
        pace.nextFrame = now + trialWait(pace);
        return;
    }
    // On the grid of the period while the frames keep up; a frame more than a
    // period late starts a new grid rather than letting the next ones hurry.
    const PaceClock::duration period = framePeriod(pace);
    const PaceClock::time_point onGrid = pace.nextFrame + period;
    pace.nextFrame = onGrid > now ? onGrid : now + period;
}

void redrawStarted(FramePace& pace, PaceClock::time_point now)
{
    pace.lastDrawing = now;
    if (pacedByClock(pace) && pace.nextFrame < now + pace.displayPeriod)
        pace.nextFrame = now + pace.displayPeriod;
}
