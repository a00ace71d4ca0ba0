// The real executable as a process on the test's X server.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/frame_counter.h"
#include "tests/support/process.h"
#include "tests/support/x11_probe.h"

inline const std::string kProgram = NIMBRAL_EXECUTABLE;
inline const std::string kTitle = "Nimbral!";
inline const std::string kCaption = "OpenGL Nimbral ScreenSaver";

// A window as hosts name it on the command line.
inline std::string hex(Window window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// Waits until the process has used no CPU for a while (the frame it was drawing
// is done), for at most `seconds`; false when it never rests.
inline bool waitUntilAtRest(pid_t pid, double seconds = 10)
{
    double last = cpuSeconds(pid);
    for (double waited = 0; waited < seconds; waited += 0.3) {
        pause(0.3);
        const double now = cpuSeconds(pid);
        if (now == last)
            return true;
        last = now;
    }
    return false;
}

// Each test gets its own runtime folder, so its lock is its own.
class AppTest : public ::testing::Test {
public:
    AppTest() { children_.reserve(32); }  // references to children stay valid

protected:
    void TearDown() override
    {
        for (ChildProcess& child : children_)
            stopProcess(child);
    }
    ChildProcess& start(const std::vector<std::string>& arguments, std::vector<std::string> environment = {})
    {
        environment.insert(environment.begin(), "XDG_RUNTIME_DIR=" + runtime_);
        children_.push_back(startProcess(kProgram, arguments, environment));
        return children_.back();
    }
    // A private X server of the test's own (startPrivateXServer), stopped with
    // its other children; `display` gets its name, and the server is
    // children_.back() until the next start. Where it takes no clients the test
    // fails at once, with the server's output: call it in ASSERT_NO_FATAL_FAILURE.
    void startOwnXServer(std::string& display)
    {
        children_.push_back(startPrivateXServer(display));
        ASSERT_FALSE(display.empty()) << processOutput(children_.back());
    }
    // A display nobody answers at: `display` gets the name of a private
    // server's that has ended.
    void endedDisplay(std::string& display)
    {
        ASSERT_NO_FATAL_FAILURE(startOwnXServer(display));
        stopProcess(children_.back());
    }
    int screenWidth() { return DisplayWidth(testDisplay(), DefaultScreen(testDisplay())); }
    int screenHeight() { return DisplayHeight(testDisplay(), DefaultScreen(testDisplay())); }

    std::string runtime_ = makePrivateFolder();
    std::vector<ChildProcess> children_;
};

// Lets the trails fade until the picture stands still, and grabs it. How long
// that takes depends on the frame rate, so it waits for the picture rather than
// for a fixed time: up to 30 s on a busy machine.
inline ScreenImage settledPicture(Window window)
{
    pause(1.0);
    ScreenImage last = grabWindow(window);
    for (int attempt = 0; attempt < 60; ++attempt) {
        pause(0.5);
        ScreenImage next = grabWindow(window);
        if (differingShare(last, next, 2) < 0.0002)
            return next;
        last = std::move(next);
    }
    return last;
}

// Grabs the window until the picture shows what `shows` looks for, or the time
// is up, and returns the last grab: a slow machine may draw no new frame for a
// while after a key, so a picture that merely stands still proves nothing yet.
template <typename Condition>
ScreenImage pictureOnceItShows(Window window, Condition shows, double seconds = 20)
{
    ScreenImage last = grabWindow(window);
    for (double waited = 0; !shows(last) && waited < seconds; waited += 0.25) {
        pause(0.25);
        last = grabWindow(window);
    }
    return last;
}

// Some frame has drawn into the window: its picture is not all black. Waited
// for, since a busy machine may take seconds over its first frames.
inline bool drawsSomething(Window window)
{
    const auto drawn = [](const ScreenImage& image) { return meanBrightness(image) > 0.2; };
    return drawn(pictureOnceItShows(window, drawn));
}

inline void pointInto(Window window)
{
    const Geometry geometry = windowGeometry(window);
    movePointer(geometry.x + geometry.width / 2, geometry.y + geometry.height / 2);
}

// A plain window mapped on `display` (another X server's), as a host makes one.
inline Window mappedWindowOn(Display* display, int width = 320, int height = 240)
{
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

// Counts the frames `frames` sees while `child` runs, until `count` have come
// (for at most 20 s, as a busy machine's first frames may take), then stops
// counting; the frames counted.
inline long framesDrawnBy(ChildProcess& child, FrameCounter& frames, long count)
{
    long drawn = 0;
    for (double waited = 0; waited < 20 && drawn < count && isRunning(child); waited += 0.1)
        drawn += framesDuring(frames, 0.1);
    stopCountingFrames(frames);
    return drawn;
}
