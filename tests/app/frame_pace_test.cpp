#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "app/frame_pace.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Events that ask for a drawing of their own, one every `every` from `from` on
// until `to`: a window dragged larger reshapes every few milliseconds, and
// exposures ask for the picture again.
struct Events {
    microseconds every{};
    milliseconds from{};
    milliseconds to{};
    bool reshapes = false;  // each one a new size, which the pace is told of
};

enum class LoopKind {
    // The program's own window: GLUT's display callback answers an event at
    // once, drawing or leaving it to the next tick's frame, and the wait for a
    // frame's time is a GLUT timer, which counts whole milliseconds and fires
    // up to one early, after which the idle callback asks again.
    kOwnWindow,
    // A host's window: an event waits until it is drawn, and the wait ends at
    // the frame's time to the moment, or at the next event.
    kHostWindow,
};

struct Loop {
    LoopKind kind = LoopKind::kOwnWindow;
    double reportedHz = 60;
    bool swapControlTaken = true;
    std::vector<microseconds> frameTimes;  // each frame's drawing and swap, in turn
    microseconds leastPeriod{};            // a host's --delay; 0 for none
    Events events;
};

struct PacedRun {
    double ticksPerSecond = 0;  // over the whole run
    bool waited = false;  // once the first second's frames have watched the swaps
    long mostFramesInASecond = 0;  // over any stretch of the run
    double ticksPerSecondWhileEvents = 0;
    double framesPerSecondWhileEvents = 0;
};

long mostWithinASecond(const std::vector<PaceClock::time_point>& starts)
{
    long most = 0;
    for (size_t first = 0, last = 0; first < starts.size(); ++first) {
        while (last < starts.size() && starts[last] < starts[first] + std::chrono::seconds(1))
            ++last;
        most = std::max(most, static_cast<long>(last - first));
    }
    return most;
}

// Ten seconds of a window's loop, driving the pace as app/main_window.cpp and
// app/host_window_loop.cpp do.
PacedRun runFor10Seconds(const Loop& loop)
{
    FramePace pace;
    const PaceClock::time_point start{};
    const PaceClock::time_point end = start + std::chrono::seconds(10);
    const bool anyEvents = loop.events.every.count() > 0;
    const PaceClock::time_point eventsEnd = start + (anyEvents ? loop.events.to : milliseconds(10000));
    PaceClock::time_point now = start;
    PaceClock::time_point nextEvent = start + loop.events.from;
    bool eventWaiting = false;
    restartFramePace(pace, loop.reportedHz, loop.swapControlTaken, loop.leastPeriod);
    PacedRun run;
    long ticks = 0;
    long ticksWhileEvents = 0;
    long framesWhileEvents = 0;
    std::vector<PaceClock::time_point> starts;
    // A wait ends at `time`, or at the next event if that comes first.
    const auto wakeAt = [&](PaceClock::time_point time) {
        run.waited = run.waited || now >= start + std::chrono::seconds(1);
        if (anyEvents && nextEvent < eventsEnd)
            time = std::min(time, nextEvent);
        now = std::max(time, now + microseconds(1));
    };
    for (long frames = 0; now < end;) {
        for (; anyEvents && now >= nextEvent && nextEvent < eventsEnd; nextEvent += loop.events.every) {
            eventWaiting = true;
            if (loop.events.reshapes)
                framePaceChanged(pace, loop.reportedHz, nextEvent);
        }
        PacedFrame due = PacedFrame::kNone;
        if (loop.kind == LoopKind::kOwnWindow) {
            if (eventWaiting)
                due = frameDueAt(pace, true, now);
            eventWaiting = false;
            if (due == PacedFrame::kNone) {
                if (const int wait = millisecondsUntilNextFrame(pace, false, now); wait > 0) {
                    wakeAt(now + milliseconds(wait) - microseconds(900));
                    continue;
                }
                due = PacedFrame::kWithTick;
            }
        } else {
            due = frameDueAt(pace, eventWaiting, now);
            if (due == PacedFrame::kNone) {
                wakeAt(nextFrameTime(pace, eventWaiting));
                continue;
            }
            eventWaiting = false;
        }
        const bool whileEvents = anyEvents && now >= start + loop.events.from && now < eventsEnd;
        if (due == PacedFrame::kWithTick) {
            frameStarted(pace, now);
            ++ticks;
            ticksWhileEvents += whileEvents;
        } else {
            redrawStarted(pace, now);
        }
        framesWhileEvents += whileEvents;
        starts.push_back(now);
        now += loop.frameTimes[frames++ % loop.frameTimes.size()];
    }
    run.ticksPerSecond = ticks / 10.0;
    run.mostFramesInASecond = mostWithinASecond(starts);
    if (anyEvents) {
        const double seconds = std::chrono::duration<double>(loop.events.to - loop.events.from).count();
        run.ticksPerSecondWhileEvents = ticksWhileEvents / seconds;
        run.framesPerSecondWhileEvents = framesWhileEvents / seconds;
    }
    return run;
}

const microseconds at60{16667};
const microseconds at144{6945};
const microseconds atOnce{700};  // a swap that does not wait, a small frame

}  // namespace

TEST(FramePace, WaitsOnlyWhereTheSwapsRunFasterThanTheDisplayOrTheHostsPeriod)
{
    const struct {
        const char* what;
        double reportedHz;
        bool swapControlTaken;
        std::vector<microseconds> frameTimes;
        microseconds leastPeriod;
        bool waits;
        double framesPerSecond;  // within 1 %
    } cases[] = {
        {"swap control holds at 60 Hz", 60, true, {at60}, {}, false, 60},
        {"swap control holds at 144 Hz", 144, true, {at144}, {}, false, 144},
        {"holding, one late frame now and then",
         60,
         true,
         {at60, at60, at60, at60, at60, 2 * at60, at60, at60},
         {},
         false,
         60 * 8.0 / 9},
        {"swap control lies, 60 Hz", 60, true, {atOnce}, {}, true, 60},
        {"lies, the system reports no rate", 0, true, {atOnce}, {}, true, 60},
        {"lies, 144 Hz", 144, true, {atOnce}, {}, true, 144},
        // Between a quarter and three quarters of a refresh: no display's pace either.
        {"swaps return after 5 ms at 60 Hz", 60, true, {microseconds(5000)}, {}, true, 60},
        {"swaps return after 8 ms at 60 Hz", 60, true, {microseconds(8000)}, {}, true, 60},
        {"swaps return after 12 ms at 60 Hz", 60, true, {microseconds(12000)}, {}, true, 60},
        {"swaps return after 3 ms at 144 Hz", 144, true, {microseconds(3000)}, {}, true, 144},
        {"13 ms frames at 60 Hz, near a refresh", 60, true, {microseconds(13000)}, {}, false, 1000 / 13.0},
        {"no swap control, 60 Hz", 60, false, {atOnce}, {}, true, 60},
        {"no swap control, no rate reported", 0, false, {atOnce}, {}, true, 60},
        {"no swap control, 144 Hz", 144, false, {atOnce}, {}, true, 144},
        {"lies, every frame dearer than a refresh", 60, true, {microseconds(25000)}, {}, false, 40},
        {"lies, frames now cheap and now dear",
         60,
         true,
         {atOnce, atOnce, atOnce, atOnce, atOnce, microseconds(30000)},
         {},
         true,
         60},
        // A host's --delay: the least time from one frame's start to the next.
        {"a period of 16667 us, swaps that lie", 60, true, {atOnce}, microseconds(16667), true, 60},
        {"a period of 50000 us, swap control holds", 60, true, {at60}, microseconds(50000), true, 20},
        {"a period of 50000 us, swaps that lie", 60, true, {atOnce}, microseconds(50000), true, 20},
        {"a period of 50000 us at 144 Hz", 144, true, {at144}, microseconds(50000), true, 20},
        {"a period shorter than a refresh keeps the display's pace",
         60,
         false,
         {atOnce},
         microseconds(10000),
         true,
         60},
    };
    for (const LoopKind kind : {LoopKind::kOwnWindow, LoopKind::kHostWindow}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == LoopKind::kOwnWindow ? ", own window" : ", host"));
            Loop loop;
            loop.kind = kind;
            loop.reportedHz = c.reportedHz;
            loop.swapControlTaken = c.swapControlTaken;
            loop.frameTimes = c.frameTimes;
            loop.leastPeriod = c.leastPeriod;
            const PacedRun run = runFor10Seconds(loop);
            EXPECT_EQ(run.waited, c.waits);
            EXPECT_GE(run.ticksPerSecond, c.framesPerSecond * 0.99);
            EXPECT_LE(run.ticksPerSecond, c.framesPerSecond * 1.02);
            // Not at the start either, before the swaps are found out: a refresh
            // and a half ahead at most.
            EXPECT_LE(run.mostFramesInASecond, std::ceil(c.framesPerSecond) + 2);
        }
    }
}

// Events may draw a frame at once, but never two in a refresh, and the
// motion keeps its pace: one tick a frame of the pace, none for an event's
// drawing in between.
TEST(FramePace, EventsDrawAtOnceButNeverTwoFramesInARefresh)
{
    const Events drag{microseconds(16000), milliseconds(1000), milliseconds(4000), true};
    const Events exposures{microseconds(4000), milliseconds(1000), milliseconds(4000), false};
    const struct {
        const char* what;
        LoopKind kind;
        std::vector<microseconds> frameTimes;
        microseconds leastPeriod;
        Events events;
        double ticksPerSecond;
        double leastFramesPerSecond;  // while the events come
    } cases[] = {
        {"own window dragged, swaps that lie", LoopKind::kOwnWindow, {atOnce}, {}, drag, 60, 59},
        {"own window exposed every 4 ms, swaps that lie",
         LoopKind::kOwnWindow,
         {atOnce},
         {},
         exposures,
         60,
         59},
        {"own window dragged, swap control holds", LoopKind::kOwnWindow, {at60}, {}, drag, 60, 59},
        {"host's window dragged, swaps that lie", LoopKind::kHostWindow, {atOnce}, {}, drag, 60, 59},
        {"host's window dragged, swap control holds", LoopKind::kHostWindow, {at60}, {}, drag, 60, 59},
        // Each new size drawn within a refresh, the cloud moving on at its own pace.
        {"host's window dragged, a period of 50000 us",
         LoopKind::kHostWindow,
         {atOnce},
         microseconds(50000),
         drag,
         20,
         55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loop loop;
        loop.kind = c.kind;
        loop.frameTimes = c.frameTimes;
        loop.leastPeriod = c.leastPeriod;
        loop.events = c.events;
        const PacedRun run = runFor10Seconds(loop);
        EXPECT_LE(run.mostFramesInASecond, 62);
        EXPECT_GE(run.framesPerSecondWhileEvents, c.leastFramesPerSecond);
        EXPECT_GE(run.ticksPerSecondWhileEvents, c.ticksPerSecond * 0.98);
        EXPECT_LE(run.ticksPerSecondWhileEvents, c.ticksPerSecond * 1.02);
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
        while (const int wait = millisecondsUntilNextFrame(pace, false, now))
            now += milliseconds(wait) - microseconds(900);
        frameStarted(pace, now);
        starts.push_back(now);
        // Every 50th frame takes three refreshes; the others take no time.
        now += frame % 50 == 0 ? microseconds(50000) : microseconds(300);
    }
    EXPECT_LE(mostWithinASecond(starts), 61);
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
            nextChange = now + milliseconds(20);
        }
        if (const int wait = millisecondsUntilNextFrame(pace, false, now); wait > 0) {
            now += milliseconds(wait) - microseconds(900);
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
