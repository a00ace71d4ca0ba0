#include "app/host_window_loop.h"

#include "app/frame_rest.h"
#include "app/host_window.h"

namespace {

// The least time from one frame's start to the next one's without a delay of the
// host's: the pace of a 60 Hz display's swap control, wherever the driver has none.
constexpr std::chrono::microseconds kShortestFramePeriod{16667};

bool redisplayRequested = false;
bool sizeChanged = false;

}  // namespace

void runHostWindowLoop(long delay, void (*idle)(), void (*redisplay)(), void (*reshape)(int, int))
{
    int width = 0;
    int height = 0;
    fitChildToHost(width, height);
    reshape(width, height);
    HostClock::time_point nextFrame = HostClock::now();
    for (;;) {
        waitForHostFrame(nextFrame);
        if (sizeChanged) {
            sizeChanged = false;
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
        if (redisplayRequested) {
            redisplayRequested = false;
            redisplay();
        }
        afterHostFrame();
        nextFrame = delay >= 0 ? HostClock::now() + std::chrono::microseconds(delay)
                               : frameStart + kShortestFramePeriod;
    }
}

HostWait nextHostWait(bool windowSeen, HostClock::time_point now, HostClock::time_point deadline)
{
    if (!windowSeen || (pictureResting() && !sizeChanged))
        return HostWait::kAsleep;
    if (now >= deadline || sizeChanged)
        return HostWait::kEnd;
    return HostWait::kUntilDeadline;
}

void requestHostRedisplay()
{
    redisplayRequested = true;
}

void noteHostRestChanged()
{
    // The loop asks pictureResting() before every wait.
}

void noteHostSizeChange()
{
    sizeChanged = true;
}

bool hostSizeChangePending()
{
    return sizeChanged;
}
