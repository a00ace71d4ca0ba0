// Paused, once the picture stands still the real program neither ticks nor
// draws, in a window of its own and in a host's, and what changes the picture
// brings frames back at once. Frames are counted from the server's damage
// reports, CPU time from /proc.
// GoogleTest first: Xlib's macros (None among them) would break its headers.
#include "tests/app/app_fixture.h"

#include <chrono>

#include "tests/support/frame_counter.h"

namespace {

const std::string kPausedProgram = NIMBRAL_PAUSED_EXECUTABLE;

// At rest: under 3 % of a core over the seconds measured.
constexpr double kRestSeconds = 3.0;
constexpr double kMostCpuSecondsAtRest = 0.03 * kRestSeconds;

}  // namespace

class RestTest : public AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        stopCountingFrames(counter_);
        for (Window window : hosts_)
            XDestroyWindow(testDisplay(), window);
        XSync(testDisplay(), False);
    }
    void countFramesOf(Window window)
    {
        if (!startCountingFrames(counter_, window))
            ADD_FAILURE() << "the X server has no DAMAGE extension";
    }
    // Waits until `frames` more frames have come, for at most `seconds`.
    bool framesCome(long frames, double seconds = 20)
    {
        const auto start = std::chrono::steady_clock::now();
        for (long counted = newFrames(counter_); counted < frames; counted += newFrames(counter_)) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds))
                return false;
            pause(0.01);
        }
        return true;
    }
    // Waits for the process to rest, checks that it stays so, with no frame and
    // under 3 % of a core for 3 s, and returns the picture it rests on.
    ScreenImage restedPicture(pid_t pid, Window window)
    {
        EXPECT_TRUE(waitUntilAtRest(pid, 30)) << "paused, it never rests";
        const ScreenImage picture = grabWindow(window);
        newFrames(counter_);
        const double before = cpuSeconds(pid);
        EXPECT_EQ(framesDuring(counter_, kRestSeconds), 0) << "frames at rest";
        EXPECT_LT(cpuSeconds(pid) - before, kMostCpuSecondsAtRest) << "CPU seconds at rest";
        EXPECT_TRUE(showsTheCloud(picture));
        return picture;
    }

    FrameCounter counter_;
    std::vector<Window> hosts_;
};

TEST_F(RestTest, PausedWindowRestsOnceSettledAndDragsAndSpaceBringFramesBack)
{
    ChildProcess& child = start({});
    const Window window = waitForWindow(kTitle, 15);
    ASSERT_NE(window, 0u);
    countFramesOf(window);
    pointInto(window);
    ASSERT_TRUE(framesCome(10)) << processOutput(child);
    typeKey("space");
    const ScreenImage rested = restedPicture(child.pid, window);
    ASSERT_FALSE(HasFailure());

    // Every step of a drag shows, and the cloud is turned.
    const Geometry geometry = windowGeometry(window);
    const int x = geometry.x + 300, y = geometry.y + 300;
    movePointer(x, y);
    pressButton(1, true);
    for (int step = 1; step <= 8; ++step) {
        movePointer(x + 6 * step, y + 3 * step);
        EXPECT_TRUE(framesCome(1)) << "no frame after step " << step;
    }
    pressButton(1, false);
    const ScreenImage turned = restedPicture(child.pid, window);
    EXPECT_GT(differingShare(rested, turned), 0.005) << "the cloud turned";

    // Resumed, the cloud goes on moving.
    typeKey("space");
    EXPECT_TRUE(framesCome(10)) << "frames come again";
    const auto moved = [&](const ScreenImage& image) { return differingShare(turned, image) > 0.0005; };
    EXPECT_TRUE(moved(pictureOnceItShows(window, moved)));
}

TEST_F(RestTest, PausedHostWindowRestsOnceSettledAndDrawsAgainWhenShown)
{
    hosts_.push_back(createPlainWindow(100, 100, 640, 480));
    const Window host = hosts_.back();
    countFramesOf(host);
    children_.push_back(
        startProcess(kPausedProgram, {"/s", "--window-id", hex(host)}, {"XDG_RUNTIME_DIR=" + runtime_}));
    ChildProcess& saver = children_.back();
    ASSERT_TRUE(framesCome(3)) << processOutput(saver);
    const ScreenImage rested = restedPicture(saver.pid, host);
    ASSERT_FALSE(HasFailure());

    // Hidden and shown again: the server shows the window black, and frames
    // (more than its own painting) draw the same picture again before the next rest.
    XUnmapWindow(testDisplay(), host);
    XMapWindow(testDisplay(), host);
    XSync(testDisplay(), False);
    EXPECT_TRUE(framesCome(10)) << "frames come again";
    EXPECT_EQ(differingShare(rested, restedPicture(saver.pid, host), 0), 0.0);
}
