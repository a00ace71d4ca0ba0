// A host's window: frames at the pace of the host's own savers, counted from the
// server's damage reports, and none while nobody can see the window.
// GoogleTest first: Xlib's macros (None among them) would break its headers.
#include "tests/app/app_fixture.h"

#include <signal.h>

#include <chrono>

#include "tests/support/frame_counter.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

class HostPaceTest : public AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        stopCountingFrames(counter_);
        for (Window window : windows_)
            XDestroyWindow(testDisplay(), window);
        XSync(testDisplay(), False);
    }
    // A fresh host's window whose frames are counted from before anything draws
    // there; the frames of an earlier one are no longer counted.
    Window countedHost(int width, int height)
    {
        stopCountingFrames(counter_);
        windows_.push_back(createPlainWindow(100, 100, width, height));
        if (!startCountingFrames(counter_, windows_.back()))
            ADD_FAILURE() << "the X server has no DAMAGE extension";
        frames_ = 0;
        return windows_.back();
    }
    ChildProcess& startIn(Window host, std::vector<std::string> options = {})
    {
        std::vector<std::string> arguments = {"/s", "--window-id", hex(host)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return start(arguments);
    }
    // Counts until `frames_` reaches `total`, at most `seconds`.
    bool waitForFrames(long total, double seconds)
    {
        const auto start = std::chrono::steady_clock::now();
        for (frames_ += newFrames(counter_); frames_ < total; frames_ += newFrames(counter_)) {
            if (secondsSince(start) > seconds)
                return false;
            pause(0.01);
        }
        return true;
    }
    // The picture once the process is stopped with exactly `total` frames
    // drawn; false if it drew more before it stopped.
    bool pictureAt(ChildProcess& saver, long total, ScreenImage& picture)
    {
        if (!waitForFrames(total, 30))
            return false;
        kill(saver.pid, SIGSTOP);
        frames_ += newFrames(counter_);
        picture = grabWindow(windows_.back());
        return frames_ == total;
    }

    FrameCounter counter_;
    long frames_ = 0;  // counted on the current host so far
    std::vector<Window> windows_;
};

// --delay is the least time from one frame's start to the next, and no
// setting draws faster than the display: Xvfb reports no rate, so 60 Hz counts.
TEST_F(HostPaceTest, FramesComeAtTheHostsPaceNeverFasterThanTheDisplay)
{
    const struct {
        std::vector<std::string> options;
        double least;  // frames a second
        double most;
    } cases[] = {
        {{}, 0, 62},
        {{"-delay=0"}, 0, 62},
        {{"--delay", "16667"}, 55, 62},
        {{"--delay", "50000"}, 17, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "no delay" : c.options.back());
        const Window host = countedHost(640, 480);
        ChildProcess& saver = startIn(host, c.options);
        // Past the start, whose first frames come before the swaps are found out.
        ASSERT_TRUE(waitForFrames(10, 30)) << processOutput(saver);
        newFrames(counter_);
        const auto start = std::chrono::steady_clock::now();
        const long frames = framesDuring(counter_, 3.0);
        const double rate = frames / secondsSince(start);
        stopProcess(saver);
        // The upper bound holds however busy the machine is: a frame never comes early.
        EXPECT_LE(rate, c.most);
        EXPECT_GE(rate, c.least);
    }
}

// A host's window dragged larger, a new size every 16 ms: every new size is
// drawn, but never more than one frame a refresh.
TEST_F(HostPaceTest, ADraggedHostStillGetsNoMoreThanTheDisplaysPace)
{
    const Window host = countedHost(640, 480);
    ChildProcess& saver = startIn(host);
    ASSERT_TRUE(waitForFrames(10, 30)) << processOutput(saver);
    ASSERT_EQ(childrenOf(host).size(), 1u);
    // The child's frames, apart from the host's painting of its new sizes. The
    // server paints each new size of the child once too, counted apart; growing
    // only, the host never clips the child, so nothing else of it is painted.
    FrameCounter child;
    ASSERT_TRUE(startCountingFrames(child, childrenOf(host)[0]));
    const auto start = std::chrono::steady_clock::now();
    long reports = 0;
    for (int resize = 1; secondsSince(start) < 3.0; ++resize) {
        XResizeWindow(testDisplay(), host, 640 + 2 * resize, 480 + 2 * resize);
        XSync(testDisplay(), False);
        pause(0.016);
        reports += newFrames(child);
    }
    reports += newFrames(child);
    const double seconds = secondsSince(start);
    const long sizes = child.sizeChanges;
    stopCountingFrames(child);
    // The upper bound holds however busy the machine is: a frame never comes early.
    EXPECT_LE((reports - sizes) / seconds, 62.0) << reports << " reports, " << sizes << " new sizes";
    EXPECT_GT(sizes, 0) << processOutput(saver);
}

TEST_F(HostPaceTest, RestsWhileTheHostIsUnmapped)
{
    const Window host = countedHost(640, 480);
    ChildProcess& saver = startIn(host, {"--delay", "0"});
    ASSERT_TRUE(waitForFrames(10, 20)) << processOutput(saver);
    XUnmapWindow(testDisplay(), host);
    XSync(testDisplay(), False);
    ASSERT_TRUE(waitUntilAtRest(saver.pid)) << "unmapped, it never rests";
    const double before = cpuSeconds(saver.pid);
    pause(3.0);
    EXPECT_LT(cpuSeconds(saver.pid) - before, 0.09) << "under 3 % of a core";
    XMapWindow(testDisplay(), host);
    XSync(testDisplay(), False);
    EXPECT_TRUE(waitForFrames(frames_ + 10, 20)) << "frames come again";
}

// The program draws the same picture for the same number of ticks, so a process
// that was hidden for a while must show, at its n-th frame, what a fresh process
// that was never hidden shows at its n-th: not a tick more ran in between.
TEST_F(HostPaceTest, GoesOnFromTheFrameItWasHiddenAt)
{
    // Half a second between frames leaves the test time to act between two.
    const std::vector<std::string> slow = {"--delay", "500000"};
    const Window host = countedHost(320, 240);
    ChildProcess& hidden = startIn(host, slow);
    // Past the start, whose first reports come close together.
    ASSERT_TRUE(waitForFrames(10, 30)) << processOutput(hidden);
    kill(hidden.pid, SIGSTOP);
    XUnmapWindow(testDisplay(), host);
    XSync(testDisplay(), False);
    frames_ += newFrames(counter_);
    kill(hidden.pid, SIGCONT);
    pause(2.0);  // four frames' time
    // Stopped while shown again, so that only the server's own painting of the
    // uncovered window is taken out of the count.
    kill(hidden.pid, SIGSTOP);
    XMapWindow(testDisplay(), host);
    XSync(testDisplay(), False);
    newFrames(counter_);
    kill(hidden.pid, SIGCONT);
    // Stopped after its next frame, or a later one if the test was slow: the
    // picture is that of the frames counted.
    ScreenImage afterHiding;
    pictureAt(hidden, frames_ + 1, afterHiding);
    const long total = frames_;
    stopProcess(hidden);
    ASSERT_TRUE(showsTheCloud(afterHiding)) << "frames come again";

    // Should the fresh process draw one more before it stops, a next one tries again.
    bool compared = false;
    for (int attempt = 0; attempt < 3 && !compared; ++attempt) {
        ChildProcess& fresh = startIn(countedHost(320, 240), slow);
        ScreenImage neverHidden;
        if (pictureAt(fresh, total, neverHidden)) {
            EXPECT_EQ(differingShare(afterHiding, neverHidden, 0), 0.0);
            compared = true;
        }
        stopProcess(fresh);
    }
    EXPECT_TRUE(compared);
}

TEST_F(HostPaceTest, BadDelayValuesAreRefusedWithOneLine)
{
    const Window host = countedHost(50, 50);
    const struct {
        std::vector<std::string> options;
        std::string expected;  // the line on standard error
    } cases[] = {
        {{"--delay", "abc"}, "nimbral: --delay \"abc\": not a number of microseconds"},
        {{"--delay", "-5"}, "nimbral: --delay \"-5\": not a number of microseconds"},
        {{"-delay", "1.5"}, "nimbral: -delay \"1.5\": not a number of microseconds"},
        {{"--delay="}, "nimbral: --delay \"\": not a number of microseconds"},
        {{"-delay= 20"}, "nimbral: -delay \" 20\": not a number of microseconds"},
        {{"--delay=10000001"}, "nimbral: --delay \"10000001\": more than 10 seconds between frames"},
        {{"--delay", "99999999999999999999"},
         "nimbral: --delay \"99999999999999999999\": more than 10 seconds between frames"},
        {{"--delay"}, "nimbral: --delay: no number of microseconds follows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ChildProcess& child = startIn(host, c.options);
        EXPECT_EQ(waitForExit(child, 10), std::optional<int>(1));
        EXPECT_EQ(processOutput(child), c.expected + "\n");
    }
    EXPECT_TRUE(childrenOf(host).empty()) << "nothing drawn";
}
