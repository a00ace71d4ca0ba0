// A host's window handed over as a screen-saver daemon's settings preview does
// it: a plain window of the default visual made by the test, named with
// --window-id or -window-id after /s, or in XSCREENSAVER_WINDOW.
// GoogleTest first: Xlib's macros (None among them) would break its headers.
#include "tests/app/app_fixture.h"

#include <GL/glx.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How long a saver may take to end once its host's window goes or the host
// signals it: it ends at once, in tens of milliseconds, but on a machine busy
// with other work it was seen to take up to a second and a half before it ran.
// The screen-saver daemon warns about a saver that has not ended after 10 s.
constexpr double kPromptEnd = 5;

// The picture shows up within the time a slow machine needs for its first frames.
bool waitForCloud(Window window, double seconds)
{
    for (double waited = 0; waited < seconds; waited += 0.25) {
        if (showsTheCloud(grabWindow(window)))
            return true;
        pause(0.25);
    }
    return false;
}

// The part of the screen outside a window, as a list of pixels.
std::vector<unsigned char> outside(const ScreenImage& screen, const Geometry& hole)
{
    std::vector<unsigned char> kept;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (x < hole.x || x >= hole.x + hole.width || y < hole.y || y >= hole.y + hole.height)
                for (int c = 0; c < 3; ++c)
                    kept.push_back(screen.rgb[(static_cast<size_t>(y) * screen.width + x) * 3 + c]);
    return kept;
}

// A visual of the screen's depth with which GL can draw, but only single-buffered.
bool singleBufferedVisual(XVisualInfo& found)
{
    Display* display = testDisplay();
    XVisualInfo pattern{};
    pattern.screen = DefaultScreen(display);
    pattern.depth = DefaultDepth(display, pattern.screen);
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask | VisualDepthMask, &pattern, &count);
    bool any = false;
    for (int i = 0; i < count && !any; ++i) {
        int useGl = 0, doubleBuffer = 1;
        glXGetConfig(display, &visuals[i], GLX_USE_GL, &useGl);
        glXGetConfig(display, &visuals[i], GLX_DOUBLEBUFFER, &doubleBuffer);
        if (useGl && !doubleBuffer && visuals[i].c_class == TrueColor) {
            found = visuals[i];
            any = true;
        }
    }
    if (visuals != nullptr)
        XFree(visuals);
    return any;
}

// Whether the coloured dots of the picture gather about its middle, as the
// cloud does in a frame drawn at the window's whole size; a frame drawn at an
// older, smaller size sits in the window's lower left corner instead.
bool cloudIsCentred(const ScreenImage& image)
{
    double sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* pixel = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            const int brightest = std::max({pixel[0], pixel[1], pixel[2]});
            const int darkest = std::min({pixel[0], pixel[1], pixel[2]});
            if (brightest > 60 && brightest - darkest > 40) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    return count > 0 && std::abs(sumX / count - image.width / 2.0) < image.width * 0.15 &&
           std::abs(sumY / count - image.height / 2.0) < image.height * 0.15;
}

}  // namespace

class HostWindowTest : public AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        for (Window window : windows_)
            XDestroyWindow(testDisplay(), window);
        XSync(testDisplay(), False);
    }
    Window hostWindow(int width = 320, int height = 240, bool inputOnly = false)
    {
        windows_.push_back(createPlainWindow(100, 100, width, height, inputOnly));
        return windows_.back();
    }
    std::vector<Window> windows_;
};

TEST_F(HostWindowTest, DrawsInsideTheGivenWindowOnlyAndFollowsIt)
{
    const Window root = DefaultRootWindow(testDisplay());
    enum class Given { kNextArgument, kJoined, kEnvironment };
    const struct {
        const char* name;
        bool decimal;
        Given given;
    } ways[] = {{"--window-id", false, Given::kNextArgument},
                {"-window-id", true, Given::kNextArgument},
                {"--window-id", false, Given::kJoined},
                {"XSCREENSAVER_WINDOW", false, Given::kEnvironment}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name + std::string(way.given == Given::kJoined ? "=" : ""));
        const Window host = hostWindow();
        const std::string value = way.decimal ? std::to_string(host) : hex(host);
        const std::vector<Window> before = topLevelWindows();
        const ScreenImage screenBefore = grabWindow(root);
        ChildProcess& saver = way.given == Given::kEnvironment
                                  ? start({"/s"}, {std::string("XSCREENSAVER_WINDOW=") + value})
                              : way.given == Given::kJoined ? start({"/s", way.name + ("=" + value)})
                                                            : start({"/s", way.name, value});
        ASSERT_TRUE(waitForCloud(host, 20)) << processOutput(saver);
        EXPECT_EQ(topLevelWindows(), before) << "no window of its own";
        const std::vector<Window> inside = childrenOf(host);
        ASSERT_EQ(inside.size(), 1u);
        const Geometry hostPlace = windowGeometry(host);
        const Geometry drawn = windowGeometry(inside[0]);
        EXPECT_EQ(drawn.x, hostPlace.x);
        EXPECT_EQ(drawn.y, hostPlace.y);
        EXPECT_EQ(drawn.width, 320);
        EXPECT_EQ(drawn.height, 240);
        EXPECT_EQ(outside(grabWindow(root), hostPlace), outside(screenBefore, hostPlace));
        pointInto(host);
        pause(0.2);
        EXPECT_FALSE(pointerIsHidden()) << "the host's pointer stays the host's";

        XResizeWindow(testDisplay(), host, 200, 150);
        XSync(testDisplay(), False);
        pause(1.0);
        EXPECT_EQ(windowGeometry(inside[0]).width, 200);
        EXPECT_EQ(windowGeometry(inside[0]).height, 150);
        EXPECT_TRUE(waitForCloud(host, 10)) << "drawn at the new size";

        XDestroyWindow(testDisplay(), host);
        XSync(testDisplay(), False);
        windows_.pop_back();
        EXPECT_EQ(waitForExit(saver, kPromptEnd), std::optional<int>(0));
        EXPECT_EQ(processOutput(saver), "") << "no X error text";
    }
}

// A host may resize its window at any moment after starting us: a settings
// dialog starts its preview before it lays the preview out. However early the
// change, and however busy the machine (two busy processes beside it), the
// drawing follows it. The resize moments are delays after the start; the checks
// wait for their conditions.
TEST_F(HostWindowTest, FollowsAResizeHoweverEarlyAfterTheStart)
{
    for (int busy = 0; busy < 2; ++busy)
        children_.push_back(startProcess("/usr/bin/sha256sum", {"/dev/zero"}));
    for (double delay : {0.0, 0.02, 0.05, 0.09, 1.0}) {
        SCOPED_TRACE("resized " + std::to_string(delay) + " s after the start");
        const Window host = hostWindow(200, 100);
        ChildProcess& saver = start({"/s", "--window-id", hex(host)});
        pause(delay);
        XResizeWindow(testDisplay(), host, 480, 300);
        XSync(testDisplay(), False);
        Geometry drawn;
        for (double waited = 0; waited < 20 && (drawn.width != 480 || drawn.height != 300); waited += 0.1) {
            const std::vector<Window> inside = childrenOf(host);
            drawn = inside.size() == 1 ? windowGeometry(inside[0]) : Geometry{};
            pause(drawn.width == 480 && drawn.height == 300 ? 0 : 0.1);
        }
        EXPECT_EQ(drawn.width, 480) << processOutput(saver);
        EXPECT_EQ(drawn.height, 300);
        const ScreenImage picture = pictureOnceItShows(
            host, [](const ScreenImage& image) { return showsTheCloud(image) && cloudIsCentred(image); });
        EXPECT_TRUE(showsTheCloud(picture) && cloudIsCentred(picture)) << "drawn at the new size";
        stopProcess(saver);
        XDestroyWindow(testDisplay(), host);
        windows_.pop_back();
    }
}

TEST_F(HostWindowTest, AHostVisualWithoutDoubleBufferingStillGetsThePicture)
{
    XVisualInfo visual{};
    if (!singleBufferedVisual(visual))
        GTEST_SKIP() << "no single-buffered GL visual on this server";
    Display* display = testDisplay();
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, DefaultRootWindow(display), visual.visual, AllocNone);
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    attributes.border_pixel = 0;
    const Window host =
        XCreateWindow(display, DefaultRootWindow(display), 50, 50, 300, 200, 0, visual.depth, InputOutput,
                      visual.visual, CWColormap | CWBackPixel | CWBorderPixel, &attributes);
    XMapWindow(display, host);
    windows_.push_back(host);
    ChildProcess& saver = start({"/s", "--window-id", hex(host)});
    EXPECT_TRUE(waitForCloud(host, 20)) << processOutput(saver);
}

// Whether the test's connection may select what only one client may hold on
// the root window: button presses, and the redirection a window manager holds.
bool rootEventsAreFree()
{
    static bool refused = false;
    refused = false;
    Display* display = testDisplay();
    const Window root = DefaultRootWindow(display);
    XWindowAttributes before{};
    XGetWindowAttributes(display, root, &before);
    XSync(display, False);
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent* error) {
        refused = refused || error->error_code == BadAccess;
        return 0;
    });
    XSelectInput(display, root, before.your_event_mask | ButtonPressMask | SubstructureRedirectMask);
    XSync(display, False);
    XSelectInput(display, root, before.your_event_mask);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !refused;
}

// A user's window, as a real program draws it, in the root's top-left corner
// where the cloud never reaches; once its picture stands still.
Window openUsersWindow(std::vector<ChildProcess>& children, ScreenImage& picture)
{
    children.push_back(startProcess("/usr/bin/xmessage",
                                    {"-geometry", "+0+0", "-default", "okay", "A window of the user's"}, {}));
    const Window window = waitForWindow("xmessage", 10);
    if (window != 0)
        picture = settledPicture(window);
    return window;
}

// The root window is drawn on itself, as the classic hacks draw with -root or
// a daemon that names it: behind every other window, which stays as it was and
// keeps its input, the root neither resized nor robbed of events, and its
// background as before once a host's signal ends the drawing.
TEST_F(HostWindowTest, TheRootIsDrawnOnBehindTheUsersWindows)
{
    const Window root = DefaultRootWindow(testDisplay());
    const Geometry rootBefore = windowGeometry(root);
    ScreenImage windowBefore;
    const Window usersWindow = openUsersWindow(children_, windowBefore);
    ChildProcess& users = children_.back();
    ASSERT_NE(usersWindow, 0u) << processOutput(users);
    const ScreenImage rootPictureBefore = grabWindow(root);
    const struct {
        std::vector<std::string> arguments;
        std::string environment;
    } ways[] = {{{"--root"}, "XSCREENSAVER_WINDOW"},
                {{"-root"}, "XSCREENSAVER_WINDOW"},
                {{"-s", "--root"}, "XSCREENSAVER_WINDOW"},
                {{"--root", "-s"}, "XSCREENSAVER_WINDOW"},
                {{"/s"}, "XSCREENSAVER_WINDOW=" + hex(root)}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.arguments[0] + " " + way.environment);
        const std::vector<Window> before = topLevelWindows();
        ChildProcess& saver = start(way.arguments, {way.environment});
        ASSERT_TRUE(waitForCloud(root, 20)) << processOutput(saver);
        EXPECT_EQ(topLevelWindows(), before) << "a window of its own";
        EXPECT_EQ(differingShare(grabWindow(usersWindow), windowBefore, 0), 0.0)
            << "drawn over the user's window";
        EXPECT_EQ(windowGeometry(root).width, rootBefore.width);
        EXPECT_EQ(windowGeometry(root).height, rootBefore.height);
        EXPECT_TRUE(rootEventsAreFree()) << "it holds the root window's button presses or redirection";
        kill(saver.pid, SIGTERM);
        EXPECT_EQ(waitForExit(saver, kPromptEnd), std::optional<int>(128 + SIGTERM));
        EXPECT_EQ(processOutput(saver), "");
        EXPECT_EQ(differingShare(grabWindow(root), rootPictureBefore, 0), 0.0)
            << "the picture stays on the root";
    }
    // The user's window still takes the keys, here its default button's.
    ChildProcess& saver = start({"--root"}, {"XSCREENSAVER_WINDOW"});
    ASSERT_TRUE(waitForCloud(root, 20)) << processOutput(saver);
    pointInto(usersWindow);
    typeKey("Return");
    EXPECT_EQ(waitForExit(users, 10), std::optional<int>(0)) << "the user's window did not get the key";
}

// A host that ends its saver with a signal takes an end by that signal for the
// normal one; an exit of the saver's own, even with status 0, it logs as a crash.
TEST_F(HostWindowTest, EndsByTheHostsSignalsAtOnce)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const Window host = hostWindow();
        ChildProcess& saver = start({"/s", "--window-id", hex(host)});
        ASSERT_TRUE(waitForCloud(host, 20));
        kill(saver.pid, signal);
        EXPECT_EQ(waitForExit(saver, kPromptEnd), std::optional<int>(128 + signal));
        EXPECT_EQ(processOutput(saver), "");
    }
}

// X allows windows of up to 32767 pixels a side, far more than the driver can
// draw or a screen show: the picture covers the part a screen can show, and the
// process draws on instead of aborting in the X library.
TEST_F(HostWindowTest, AHostLargerThanCanBeDrawnIsDrawnClipped)
{
    const int huge = 32767;
    for (bool fromTheStart : {true, false}) {
        SCOPED_TRACE(fromTheStart ? "that large from the start" : "resized to it");
        windows_.push_back(createPlainWindow(0, 0, fromTheStart ? huge : 320, fromTheStart ? huge : 240));
        const Window host = windows_.back();
        ChildProcess& saver = start({"/s", "--window-id", hex(host)});
        if (!fromTheStart) {
            ASSERT_TRUE(waitForCloud(host, 20)) << processOutput(saver);
            XResizeWindow(testDisplay(), host, huge, huge);
            XSync(testDisplay(), False);
        }
        Geometry drawn;
        for (double waited = 0; waited < 20 && drawn.width != screenWidth(); waited += 0.25) {
            pause(0.25);
            const std::vector<Window> inside = childrenOf(host);
            drawn = inside.size() == 1 ? windowGeometry(inside[0]) : Geometry{};
        }
        EXPECT_EQ(drawn.width, screenWidth());
        EXPECT_EQ(drawn.height, screenHeight());
        ASSERT_EQ(childrenOf(host).size(), 1u);
        EXPECT_TRUE(waitForCloud(childrenOf(host)[0], 20)) << processOutput(saver);
        kill(saver.pid, SIGTERM);
        EXPECT_EQ(waitForExit(saver, 5), std::optional<int>(128 + SIGTERM)) << processOutput(saver);
        XDestroyWindow(testDisplay(), host);
        windows_.pop_back();
    }
}

TEST_F(HostWindowTest, OneProcessPerHostWindowAndNoLock)
{
    // A standalone screen saver holds the per-user lock; hosts' starts do not care.
    // It covers its screen and stays on top, so it runs on a server of its own:
    // the lock is the user's, whatever the display, and the host windows' pictures
    // are read back where nothing can cover them.
    std::string ownDisplay;
    ASSERT_NO_FATAL_FAILURE(startOwnXServer(ownDisplay));
    ChildProcess& standalone = start({"/s"}, {"DISPLAY=" + ownDisplay});
    const std::string lookForIt = "xwininfo -display " + ownDisplay + " -name '" + kTitle + "' 2>/dev/null";
    bool shown = false;
    for (double waited = 0; waited < 15 && !shown; waited += 0.1) {
        shown = commandOutput(lookForIt).find("IsViewable") != std::string::npos;
        pause(shown ? 0 : 0.1);
    }
    ASSERT_TRUE(shown) << processOutput(standalone);
    const Window first = hostWindow();
    const Window second = hostWindow(160, 120);
    ChildProcess& saver = start({"/s", "--window-id", hex(first)});
    ChildProcess& preview = start({"/s", "--window-id", hex(second)});
    EXPECT_TRUE(waitForCloud(first, 20));
    EXPECT_TRUE(waitForCloud(second, 20));

    ChildProcess& again = start({"/s"}, {"XSCREENSAVER_WINDOW=" + hex(first)});
    EXPECT_EQ(waitForExit(again, 5), std::optional<int>(0));
    EXPECT_EQ(processOutput(again), "");
    EXPECT_EQ(childrenOf(first).size(), 1u);
    EXPECT_TRUE(isRunning(saver));
    EXPECT_TRUE(isRunning(preview));
    EXPECT_TRUE(isRunning(standalone));
}

TEST_F(HostWindowTest, BadWindowValuesAreRefusedWithOneLine)
{
    const Window inputOnly = hostWindow(50, 50, true);
    // An id the server hands out to no one: one past the test's own resources,
    // far above what it has used.
    const std::string unused = hex(inputOnly + 0x7ff);
    const struct {
        std::vector<std::string> arguments;
        std::string environment;  // XSCREENSAVER_WINDOW's value
        std::string expected;     // the line on standard error
    } cases[] = {
        {{"/s", "--window-id", "abc"}, "", "nimbral: --window-id \"abc\": not a window number"},
        {{"/s", "--window-id", "12abc"}, "", "nimbral: --window-id \"12abc\": not a window number"},
        {{"/s", "--window-id", "-5"}, "", "nimbral: --window-id \"-5\": not a window number"},
        {{"/s", "--window-id", "0x"}, "", "nimbral: --window-id \"0x\": not a window number"},
        {{"/s", "--window-id", " 12"}, "", "nimbral: --window-id \" 12\": not a window number"},
        {{"/s", "-window-id", "0"}, "", "nimbral: -window-id \"0\": 0 names no window"},
        {{"/s", "--window-id", "0x000"}, "", "nimbral: --window-id \"0x000\": 0 names no window"},
        {{"/s", "--window-id", "0x100000000"},
         "",
         "nimbral: --window-id \"0x100000000\": too large for a window number"},
        {{"/s", "--window-id"}, "", "nimbral: --window-id: no window number follows"},
        // Joined on with "=", the value is the rest of the argument, empty or not.
        {{"/s", "--window-id=abc"}, "", "nimbral: --window-id \"abc\": not a window number"},
        {{"/s", "-window-id=0"}, "", "nimbral: -window-id \"0\": 0 names no window"},
        {{"/s", "--window-id="}, "", "nimbral: --window-id \"\": not a window number"},
        {{"/s", "--window-id=" + unused}, "", "nimbral: --window-id \"" + unused + "\": no such window"},
        // Whatever the value holds, the message stays one line and sends the
        // terminal nothing but printable text.
        {{"/s", "--window-id", "12\nnimbral: forged"},
         "",
         "nimbral: --window-id \"12\\nnimbral: forged\": not a window number"},
        {{"/s", "--window-id", "\x1b[2J\t\r\x7f\"\\\xc3\xa9"},
         "",
         "nimbral: --window-id \"\\x1b[2J\\t\\r\\x7f\\\"\\\\\\xc3\\xa9\": not a window number"},
        {{"/s"}, "0x1\n", "nimbral: XSCREENSAVER_WINDOW \"0x1\\n\": not a window number"},
        {{"/s", "--window-id", unused}, "", "nimbral: --window-id \"" + unused + "\": no such window"},
        {{"/s", "--window-id", hex(inputOnly)},
         "",
         "nimbral: --window-id \"" + hex(inputOnly) + "\": an InputOnly window cannot show a picture"},
        {{"/s"}, "nonsense", "nimbral: XSCREENSAVER_WINDOW \"nonsense\": not a window number"},
        {{"/s"}, "0", "nimbral: XSCREENSAVER_WINDOW \"0\": 0 names no window"},
        // The option wins over the environment, whichever is wrong.
        {{"/s", "--window-id", "x"}, hex(inputOnly), "nimbral: --window-id \"x\": not a window number"},
    };
    const std::vector<Window> before = topLevelWindows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ChildProcess& child =
            start(c.arguments,
                  {c.environment.empty() ? "XSCREENSAVER_WINDOW" : "XSCREENSAVER_WINDOW=" + c.environment});
        EXPECT_EQ(waitForExit(child, 10), std::optional<int>(1));
        EXPECT_EQ(processOutput(child), c.expected + "\n");
    }
    EXPECT_EQ(topLevelWindows(), before) << "nothing drawn anywhere";
    EXPECT_TRUE(childrenOf(inputOnly).empty());
}

TEST_F(HostWindowTest, OnlyTheScreenSaverSwitchLooksForAHost)
{
    const Window host = hostWindow();
    // An empty variable counts as unset: the screen saver covers the screen itself.
    ChildProcess& saver = start({"/s"}, {"XSCREENSAVER_WINDOW="});
    EXPECT_NE(waitForWindow(kTitle, 15), 0u);
    stopProcess(saver);
    // Other switches end as they always did, whatever the window value.
    for (const std::string argument : {"/p", "/x"}) {
        ChildProcess& child = start({argument, "--window-id", hex(host)}, {"XSCREENSAVER_WINDOW=0"});
        EXPECT_EQ(waitForExit(child, 10), std::optional<int>(0));
        EXPECT_EQ(processOutput(child),
                  "nimbral: nothing to run for \"" + argument + "\"; see nimbral --help\n");
    }
    EXPECT_TRUE(childrenOf(host).empty());
}

// A host's start opens no display of GLUT's, so a display that cannot be
// reached is refused in the host's terms, at once, and named.
TEST_F(HostWindowTest, ADisplayThatCannotBeReachedIsRefusedWithOneLine)
{
    std::string ended;
    ASSERT_NO_FATAL_FAILURE(endedDisplay(ended));
    const std::string window = "0x2400007";
    for (const std::string& display : {std::string("DISPLAY"), "DISPLAY=" + ended}) {
        SCOPED_TRACE(display);
        const std::string problem = display == "DISPLAY" ? "no display to draw on: DISPLAY is not set"
                                                         : "cannot open the display \"" + ended + "\"";
        const struct {
            std::vector<std::string> arguments;
            std::string environment;
            std::string expected;
        } cases[] = {
            {{"/s", "--window-id", window},
             "XSCREENSAVER_WINDOW",
             "nimbral: --window-id \"" + window + "\": " + problem},
            {{"/s"},
             "XSCREENSAVER_WINDOW=" + window,
             "nimbral: XSCREENSAVER_WINDOW \"" + window + "\": " + problem},
            {{"-root"}, "XSCREENSAVER_WINDOW", "nimbral: -root: " + problem},
        };
        for (const auto& c : cases) {
            ChildProcess& child = start(c.arguments, {display, c.environment});
            EXPECT_EQ(waitForExit(child, 10), std::optional<int>(1));
            EXPECT_EQ(processOutput(child), c.expected + "\n");
        }
    }
    // The display the command line names, whatever DISPLAY says.
    ChildProcess& named = start({"--root", "--display", ended}, {"DISPLAY=:0", "XSCREENSAVER_WINDOW"});
    EXPECT_EQ(waitForExit(named, 10), std::optional<int>(1));
    EXPECT_EQ(processOutput(named), "nimbral: --root: cannot open the display \"" + ended + "\"\n");
}

// A host's start draws on the display the command line names, in either
// form, as the classic hacks do; DISPLAY need not be set.
TEST_F(HostWindowTest, DrawsOnTheDisplayTheCommandLineNames)
{
    std::string display;
    ASSERT_NO_FATAL_FAILURE(startOwnXServer(display));
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    const Window host = mappedWindowOn(other);
    const struct {
        std::vector<std::string> arguments;
        Window drawnInto;
    } cases[] = {
        {{"-root", "-display", display}, root},
        {{"--root", "--display=" + display}, root},
        {{"-s", "--display", display, "--window-id", hex(host)}, host},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        FrameCounter frames;
        ASSERT_TRUE(startCountingFrames(frames, c.drawnInto, display.c_str()));
        ChildProcess& saver = start(c.arguments, {"DISPLAY", "XSCREENSAVER_WINDOW"});
        const long drawn = framesDrawnBy(saver, frames, 3);
        EXPECT_GE(drawn, 3) << processOutput(saver);
        kill(saver.pid, SIGTERM);
        EXPECT_EQ(waitForExit(saver, kPromptEnd), std::optional<int>(128 + SIGTERM));
    }
    XCloseDisplay(other);
}

// However long the pause after each frame, the host's new size is drawn at
// once, and its end is followed at once. Two resizes, since a single one could
// happen to fall near the end of a pause; the waits are far below its ten seconds.
TEST_F(HostWindowTest, ALongDelayHoldsNothingOfTheHostsBack)
{
    const Window host = hostWindow(200, 100);
    ChildProcess& saver = start({"/s", "--window-id", hex(host), "--delay", "10000000"});
    ASSERT_TRUE(waitForCloud(host, 20)) << processOutput(saver);
    for (const auto& size : {std::pair<int, int>{480, 300}, {300, 220}}) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        XResizeWindow(testDisplay(), host, size.first, size.second);
        XSync(testDisplay(), False);
        const ScreenImage picture = pictureOnceItShows(
            host,
            [&](const ScreenImage& image) {
                return image.width == size.first && showsTheCloud(image) && cloudIsCentred(image);
            },
            kPromptEnd);
        EXPECT_TRUE(picture.width == size.first && showsTheCloud(picture) && cloudIsCentred(picture))
            << "not drawn at the new size while the pause lasts";
    }
    XDestroyWindow(testDisplay(), host);
    XSync(testDisplay(), False);
    windows_.pop_back();
    EXPECT_EQ(waitForExit(saver, kPromptEnd), std::optional<int>(0));
}

// The X server ends under a Nimbral drawing there: no end a host asked for, so
// it says so and ends with status 1, during a long pause too, and also when the
// server destroys the host's window as it ends. The saver is stopped while the
// server ends, as on a busy machine, so that as it goes on its drawing and its
// watching thread both find the connections lost at once: the drawing may write
// to its connection before it reads the end, and the thread that finds out second
// must not end the process before the first has said why.
TEST_F(HostWindowTest, ALostDisplayEndsWithStatusOne)
{
    for (const bool onRoot : {true, false}) {
        for (const std::string delay : {"-1", "10000000"}) {
            SCOPED_TRACE(std::string(onRoot ? "-root" : "a host's window") + ", delay " + delay);
            std::string display;
            ASSERT_NO_FATAL_FAILURE(startOwnXServer(display));
            ChildProcess& server = children_.back();
            // The host's connection is left open and never used again: the
            // server's end breaks it.
            Display* host = XOpenDisplay(display.c_str());
            ASSERT_NE(host, nullptr);
            Window drawnInto = DefaultRootWindow(host);
            std::vector<std::string> arguments = {"-root"};
            if (!onRoot) {
                drawnInto = mappedWindowOn(host);
                arguments = {"/s", "--window-id", hex(drawnInto)};
            }
            if (delay != "-1")
                arguments.insert(arguments.end(), {"--delay", delay});
            FrameCounter frames;
            ASSERT_TRUE(startCountingFrames(frames, drawnInto, display.c_str()));
            ChildProcess& saver = start(arguments, {"DISPLAY=" + display, "XSCREENSAVER_WINDOW"});
            // Under way: past its first frame, and drawing on where it does not pause.
            const long framesUnderWay = delay == "-1" ? 3 : 1;
            const long drawn = framesDrawnBy(saver, frames, framesUnderWay);
            ASSERT_GE(drawn, framesUnderWay) << processOutput(saver);
            kill(saver.pid, SIGSTOP);
            stopProcess(server);
            kill(saver.pid, SIGCONT);
            EXPECT_EQ(waitForExit(saver, 15), std::optional<int>(1));
            EXPECT_EQ(processOutput(saver),
                      "nimbral: lost the connection to the display \"" + display + "\"\n");
        }
    }
}
