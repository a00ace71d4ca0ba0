#include "app/host_window_loop.h"

#include <GL/gl.h>

#include <algorithm>
#include <csignal>

#include "app/frame_pace.h"
#include "app/frame_rest.h"
#include "app/host_window.h"

HostLoop hostLoop;

namespace {

// The least time from one frame's start to the next one's without a delay of the
// host's: the pace of a common display's swap control, wherever the driver has none.
constexpr std::chrono::microseconds kShortestFramePeriod =
    std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(1.0 / kDefaultRefreshHz));

// Set by a signal handler, so kept apart from hostLoop as the one type a handler may write.
volatile std::sig_atomic_t endingSignal = 0;

// What the wait does next, from whether any part of the window can be seen and the time.
enum class HostWait {
    kEnd,            // the frame is due, or the host's size changed
    kUntilDeadline,  // sleep until the deadline or an event
    kAsleep,         // nothing to draw: sleep until an event
};

HostWait nextHostWait(HostClock::time_point now, HostClock::time_point deadline)
{
    if (!hostLoop.seen || (pictureResting() && !hostLoop.sizeChanged))
        return HostWait::kAsleep;
    if (now >= deadline || hostLoop.sizeChanged)
        return HostWait::kEnd;
    return HostWait::kUntilDeadline;
}

// Handles the events that come until `deadline`, and for as long after it as
// no part of the window can be seen, or the picture rests and the host's size
// has not changed, sleeping in between. A new size of the host's ends the wait
// at once, however long the pause after a frame, while the window can be seen.
void waitForHostFrame(HostClock::time_point deadline)
{
    for (;;) {
        if (endingSignal != 0)
            endOnHostSignal(endingSignal);
        handleHostEvents();
        const HostWait wait = nextHostWait(HostClock::now(), deadline);
        if (wait == HostWait::kEnd)
            return;
        waitForHostEvent(wait == HostWait::kUntilDeadline, deadline);
    }
}

}  // namespace

void noteHostOpened(int width, int height, int screenWidth, int screenHeight, bool seen)
{
    hostLoop.hostWidth = width;
    hostLoop.hostHeight = height;
    hostLoop.screenWidth = screenWidth;
    hostLoop.screenHeight = screenHeight;
    hostLoop.seen = seen;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, hostLoop.largestViewport);
}

void noteHostSize(int width, int height)
{
    if (width == hostLoop.hostWidth && height == hostLoop.hostHeight)
        return;
    hostLoop.hostWidth = width;
    hostLoop.hostHeight = height;
    hostLoop.sizeChanged = true;
}

// A host may be far larger than its screen (X lets a window be up to 32767
// pixels a side). The software driver keeps a buffer of the child's whole size
// and sends it to the server every frame: at such a size gigabytes each time,
// and an image too large for the X library, which then aborts. Only the part a
// screen can show is worth drawing, and never more than the driver's largest
// viewport, so the child covers the host from its top-left corner up to that
// size; the rest stays as the host painted it.
void fitChildToHost(int& width, int& height)
{
    width = hostLoop.hostWidth;
    height = hostLoop.hostHeight;
    if (hostLoop.screenWidth > 0 && hostLoop.screenHeight > 0) {
        width = std::min(width, hostLoop.screenWidth);
        height = std::min(height, hostLoop.screenHeight);
    }
    if (hostLoop.largestViewport[0] > 0 && hostLoop.largestViewport[1] > 0) {
        width = std::min(width, hostLoop.largestViewport[0]);
        height = std::min(height, hostLoop.largestViewport[1]);
    }
    resizeChild(width, height);
}

void noteHostEndingSignal(int signal)
{
    endingSignal = signal;
}

void runHostWindowLoop(long delay, void (*idle)(), void (*redisplay)(), void (*reshape)(int, int))
{
    int width = 0;
    int height = 0;
    fitChildToHost(width, height);
    reshape(width, height);
    HostClock::time_point nextFrame = HostClock::now();
    for (;;) {
        waitForHostFrame(nextFrame);
        if (hostLoop.sizeChanged) {
            hostLoop.sizeChanged = false;
            fitChildToHost(width, height);
            reshape(width, height);
            // Before the next frame is due: the picture is drawn at the new size
            // now, and the cloud moves on when the pause is over.
            if (HostClock::now() < nextFrame) {
                redisplay();
                continue;
            }
        }
        const HostClock::time_point frameStart = HostClock::now();
        idle();
        if (hostLoop.redisplayRequested) {
            hostLoop.redisplayRequested = false;
            redisplay();
        }
        afterHostFrame();
        nextFrame = delay >= 0 ? HostClock::now() + std::chrono::microseconds(delay)
                               : frameStart + kShortestFramePeriod;
    }
}

void requestHostRedisplay()
{
    hostLoop.redisplayRequested = true;
}
