#include "app/host_window_loop.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>

#include "app/frame_pace.h"
#include "app/host_window.h"
#include "app/platform.h"
#include "base/frame_rest.h"

HostLoop hostLoop;

namespace {

// How often the loop looks at the host (lookAtHost): a change that nothing
// tells us of, such as the end of a preview's window on Windows, is followed
// well within a second.
constexpr std::chrono::milliseconds kHostLookPeriod{250};

// What the wait does next, from whether any part of the window can be seen and the time.
enum class HostWait {
    kEnd,            // a frame is due: the tick's, or one for the host's new size
    kUntilDeadline,  // sleep until the frame's time or an event
    kAsleep,         // nothing to draw: sleep until an event
};

HostWait nextHostWait(HostClock::time_point now, HostClock::time_point frameTime)
{
    if (!hostLoop.seen || (pictureResting() && !hostLoop.sizeChanged))
        return HostWait::kAsleep;
    return now >= frameTime ? HostWait::kEnd : HostWait::kUntilDeadline;
}

// Looks at the host every kHostLookPeriod, as the loop comes by: once a frame
// is done, and as a wait ends. Before the events are handled, since a look may
// read events from the host along with its answer, and the wait would not
// wake for those.
void lookAtHostWhenDue()
{
    const HostClock::time_point now = HostClock::now();
    if (now < hostLoop.nextLook)
        return;
    hostLoop.nextLook = now + kHostLookPeriod;
    lookAtHost();
}

// Handles the events that come until a frame is due, and for as long after it
// as no part of the window can be seen, or the picture rests and the host's
// size has not changed, sleeping in between. A new size of the host's is drawn
// as soon as a refresh has passed since the last frame, however long the
// period between the ticks' frames.
void waitForHostFrame(const FramePace& pace)
{
    for (;;) {
        lookAtHostWhenDue();
        handleHostEvents();
        const HostClock::time_point frameTime = nextFrameTime(pace, hostLoop.sizeChanged);
        const HostWait wait = nextHostWait(HostClock::now(), frameTime);
        if (wait == HostWait::kEnd)
            return;
        waitForHostEvent(wait == HostWait::kUntilDeadline, frameTime);
    }
}

// The child at the host's new size, and the pace at the rate of the monitor
// it may now show on.
void followHostSize(FramePace& pace, int& width, int& height, void (*reshape)(int, int))
{
    hostLoop.sizeChanged = false;
    fitChildToHost(width, height);
    reshape(width, height);
    framePaceChanged(pace, displayRefreshRate(), HostClock::now());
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

void runHostWindowLoop(long delay, bool swapControlTaken, void (*idle)(), void (*redisplay)(),
                       void (*reshape)(int, int))
{
    int width = 0;
    int height = 0;
    fitChildToHost(width, height);
    reshape(width, height);
    FramePace pace;
    restartFramePace(pace, displayRefreshRate(), swapControlTaken,
                     std::chrono::microseconds(std::max(delay, 0L)));
    for (;;) {
        waitForHostFrame(pace);
        const bool resized = hostLoop.sizeChanged;
        if (resized)
            followHostSize(pace, width, height, reshape);
        const HostClock::time_point now = HostClock::now();
        if (frameDueAt(pace, resized, now) == PacedFrame::kWithoutTick) {
            // The picture at the new size now; the cloud moves on at its time.
            redrawStarted(pace, now);
            redisplay();
            continue;
        }
        frameStarted(pace, now);
        idle();
        if (hostLoop.redisplayRequested) {
            hostLoop.redisplayRequested = false;
            redisplay();
        }
    }
}

void requestHostRedisplay()
{
    hostLoop.redisplayRequested = true;
}
