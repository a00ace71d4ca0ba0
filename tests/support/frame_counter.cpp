/*
 * Counts a window's frames over an X connection of its own, kept in the FrameCounter. Starting
 * opens the connection and asks for damage and structure events; newFrames then empties the event
 * queue, and framesDuring calls it repeatedly until a deadline. Both need a start that returned
 * true.
 */
#include "tests/support/frame_counter.h"

#include <poll.h>

#include <chrono>

bool startCountingFrames(FrameCounter& counter, Window window, const char* displayName)
{
    counter.display = XOpenDisplay(displayName);
    int errorBase = 0;
    // When only the extension is missing, the connection stays open in the counter until
    // stopCountingFrames closes it.
    if (counter.display == nullptr || !XDamageQueryExtension(counter.display, &counter.eventBase, &errorBase))
        return false;
    counter.damage = XDamageCreate(counter.display, window, XDamageReportRawRectangles);
    XWindowAttributes attributes{};
    XGetWindowAttributes(counter.display, window, &attributes);
    counter.width = attributes.width;
    counter.height = attributes.height;
    XSelectInput(counter.display, window, StructureNotifyMask);
    // Waits until the server has handled the requests above, so that drawing done after the return
    // is reported.
    XSync(counter.display, False);
    return true;
}

void stopCountingFrames(FrameCounter& counter)
{
    if (counter.display == nullptr)
        return;
    XCloseDisplay(counter.display);  // the damage object goes with the connection
    counter = FrameCounter{};
}

long newFrames(FrameCounter& counter)
{
    // The round trip brings every report the server sent before it.
    XSync(counter.display, False);
    long frames = 0;
    while (XPending(counter.display) > 0) {
        XEvent event;
        XNextEvent(counter.display, &event);
        // One put of a picture can be reported as several rectangles; the last says no more follow.
        if (event.type == counter.eventBase + XDamageNotify &&
            !reinterpret_cast<XDamageNotifyEvent&>(event).more)
            ++frames;
        // A move sends ConfigureNotify too, so only a changed width or height counts.
        if (event.type == ConfigureNotify &&
            (event.xconfigure.width != counter.width || event.xconfigure.height != counter.height)) {
            counter.width = event.xconfigure.width;
            counter.height = event.xconfigure.height;
            ++counter.sizeChanges;
        }
    }
    return frames;
}

long framesDuring(FrameCounter& counter, double seconds)
{
    long frames = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        pollfd connection{ConnectionNumber(counter.display), POLLIN, 0};
        // Waits at most 20 ms, so the deadline is checked even when the window stays still.
        poll(&connection, 1, 20);
        frames += newFrames(counter);
    }
    return frames;
}
