#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/frame_pace.h"

namespace {

using std::chrono::microseconds;

struct PacedRun {
    double framesPerSecond = 0;
    bool waited = false;
};

// Ten seconds of the window's loop: each frame takes the next of `frameTimes`
// (its drawing and a swap that returns when the driver lets it), and a wait
// for the frame's time is a GLUT timer, which fires up to a millisecond early
// by its whole-millisecond clock, after which the loop asks again.
PacedRun runFor10Seconds(double reportedHz, bool swapControlTaken,
                         const std::vector<microseconds>& frameTimes)
{
    FramePace pace;
    PaceClock::time_point now{};
    const PaceClock::time_point end = now + std::chrono::seconds(10);
    restartFramePace(pace, reportedHz, swapControlTaken);
    PacedRun run;
    long frames = 0;
    while (now < end) {
        if (const int wait = millisecondsUntilNextFrame(pace, now); wait > 0) {
            run.waited = true;
            now += std::chrono::milliseconds(wait) - microseconds(900);
            continue;
        }
        frameStarted(pace, now);
        now += frameTimes[frames++ % frameTimes.size()];
    }
    run.framesPerSecond = frames / 10.0;
    return run;
}

}  // namespace

TEST(FramePace, WaitsOnlyWhereTheSwapsRunFasterThanTheDisplay)
{
    const microseconds at60{16667};
    const microseconds at144{6944};
    const microseconds atOnce{700};  // a swap that does not wait, a small frame
    const struct {
        const char* what;
        double reportedHz;
        bool swapControlTaken;
        std::vector<microseconds> frameTimes;
        bool waits;
        // Within 1 %, and the few frames let through before the swaps are
        // found out add up to 1 % over ten seconds.
        double framesPerSecond;
    } cases[] = {
        {"swap control holds at 60 Hz", 60, true, {at60}, false, 60},
        {"swap control holds at 144 Hz", 144, true, {at144}, false, 144},
        {"holding, one late frame now and then",
         60,
         true,
         {at60, at60, at60, at60, at60, 2 * at60, at60, at60},
         false,
         60 * 8.0 / 9},
        {"swap control lies, 60 Hz", 60, true, {atOnce}, true, 60},
        {"lies, the system reports no rate", 0, true, {atOnce}, true, 60},
        {"lies, 144 Hz", 144, true, {atOnce}, true, 144},
        {"no swap control, 60 Hz", 60, false, {atOnce}, true, 60},
        {"no swap control, no rate reported", 0, false, {atOnce}, true, 60},
        {"no swap control, 144 Hz", 144, false, {atOnce}, true, 144},
        {"lies, every frame dearer than a refresh", 60, true, {microseconds(25000)}, false, 40},
        {"lies, frames now cheap and now dear",
         60,
         true,
         {atOnce, atOnce, atOnce, atOnce, atOnce, microseconds(30000)},
         true,
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PacedRun run = runFor10Seconds(c.reportedHz, c.swapControlTaken, c.frameTimes);
        EXPECT_EQ(run.waited, c.waits);
        EXPECT_GE(run.framesPerSecond, c.framesPerSecond * 0.99);
        EXPECT_LE(run.framesPerSecond, c.framesPerSecond * 1.02);
    }
}

// Never faster than the display over any stretch: the frames a lying driver
// lets through before its swaps are found out, and the frames after a long one,
// never crowd in.
TEST(FramePace, NoStretchHoldsMoreFramesThanRefreshes)
{
    FramePace pace;
    restartFramePace(pace, 60, false);
    PaceClock::time_point now{};
    std::vector<PaceClock::time_point> starts;
    for (int frame = 0; frame < 400; ++frame) {
        while (const int wait = millisecondsUntilNextFrame(pace, now))
            now += std::chrono::milliseconds(wait) - microseconds(900);
        frameStarted(pace, now);
        starts.push_back(now);
        // Every 50th frame takes three refreshes; the others take no time.
        now += frame % 50 == 0 ? microseconds(50000) : microseconds(300);
    }
    const auto second = std::chrono::seconds(1);
    for (size_t first = 0, last = 0; first < starts.size(); ++first) {
        while (last < starts.size() && starts[last] < starts[first] + second)
            ++last;
        ASSERT_LE(last - first, 61u) << "frames within a second from frame " << first;
    }
}

// A window dragged larger changes size many times a second: the frames keep
// their pace meanwhile, and only once the size stands are a few let through
// to watch the swaps again.
TEST(FramePace, ChangesOfSizeKeepThePaceUntilTheyStop)
{
    FramePace pace;
    restartFramePace(pace, 60, true);  // a driver whose swaps return at once
    PaceClock::time_point now{};
    const PaceClock::time_point dragFrom = now + std::chrono::seconds(1);
    const PaceClock::time_point dragTo = now + std::chrono::seconds(2);
    PaceClock::time_point nextChange = dragFrom;
    long framesWhileDragged = 0;
    long framesAfter = 0;
    while (now < dragTo + std::chrono::seconds(2)) {
        if (now >= nextChange && now < dragTo) {
            framePaceChanged(pace, 60, now);
            nextChange = now + std::chrono::milliseconds(20);
        }
        if (const int wait = millisecondsUntilNextFrame(pace, now); wait > 0) {
            now += std::chrono::milliseconds(wait) - microseconds(900);
            continue;
        }
        frameStarted(pace, now);
        framesWhileDragged += now >= dragFrom && now < dragTo;
        framesAfter += now >= dragTo + std::chrono::seconds(1);
        now += microseconds(300);
    }
    EXPECT_LE(framesWhileDragged, 61);
    EXPECT_LE(framesAfter, 61) << "waiting again once the swaps were watched afresh";
    EXPECT_GE(framesAfter, 59);
}

TEST(FramePace, UsesTheMonitorsRateOr60WhereItReportsNone)
{
    const struct {
        double reported;
        double used;
    } cases[] = {{0, 60}, {-1, 60}, {0.5, 60}, {5000, 60}, {59.94, 59.94}, {60, 60}, {144, 144}};
    for (const auto& c : cases)
        EXPECT_EQ(usableRefreshRate(c.reported), c.used) << c.reported;
}
