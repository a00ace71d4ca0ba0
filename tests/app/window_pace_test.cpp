// The program's own window never draws faster than the display refreshes, nor
// while it is dragged larger: the test's X server reports no rate (so 60 Hz
// counts) and its swaps return at once, though the driver offers swap control.
// GoogleTest first: Xlib's macros (None among them) would break its headers.
#include "tests/app/app_fixture.h"

#include <chrono>

#include "tests/support/frame_counter.h"

namespace {

// Counts until `total` frames have come, for at most `seconds`.
bool waitForFrames(FrameCounter& counter, long total, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (long frames = newFrames(counter); frames < total; frames += newFrames(counter)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pause(0.01);
    }
    return true;
}

}  // namespace

TEST_F(AppTest, OwnWindowDrawsAtMost62FramesASecond)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"/s"}}) {
        SCOPED_TRACE(arguments.empty() ? "windowed" : "/s");
        ChildProcess& program = start(arguments);
        const Window window = waitForWindow(kTitle, 15);
        ASSERT_NE(window, 0u) << processOutput(program);
        FrameCounter counter;
        ASSERT_TRUE(startCountingFrames(counter, window)) << "the X server has no DAMAGE extension";
        // Past the start, whose first frames come before the swaps are found out.
        ASSERT_TRUE(waitForFrames(counter, 20, 30)) << processOutput(program);
        newFrames(counter);
        const auto start = std::chrono::steady_clock::now();
        const long frames = framesDuring(counter, 10.0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // An upper bound holds however busy the machine is: a frame never comes early.
        EXPECT_LE(frames / seconds, 62.0);
        EXPECT_GT(frames, 0);
        stopCountingFrames(counter);
        stopProcess(program);
    }
}

// A new size every 16 ms, as a drag of the window's border gives: each is drawn,
// never more than one frame a refresh. No window manager runs, so the test
// resizes the window itself.
TEST_F(AppTest, OwnWindowDraggedLargerDrawsAtMost62FramesASecond)
{
    ChildProcess& program = start({});
    const Window window = waitForWindow(kTitle, 15);
    ASSERT_NE(window, 0u) << processOutput(program);
    FrameCounter counter;
    ASSERT_TRUE(startCountingFrames(counter, window)) << "the X server has no DAMAGE extension";
    ASSERT_TRUE(waitForFrames(counter, 20, 30)) << processOutput(program);
    newFrames(counter);
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    long frames = 0;
    for (int resize = 1; seconds() < 3.0; ++resize) {
        XResizeWindow(testDisplay(), window, 800 + 2 * resize, 600 + 2 * resize);
        XSync(testDisplay(), False);
        pause(0.016);
        frames += newFrames(counter);
    }
    frames += newFrames(counter);
    const double elapsed = seconds();
    EXPECT_LE(frames / elapsed, 62.0) << frames << " reports, " << counter.sizeChanges << " new sizes";
    EXPECT_GT(counter.sizeChanges, 0);
    stopCountingFrames(counter);
    stopProcess(program);
}
