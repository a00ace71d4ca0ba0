// The real executable, started as a process on the test's X server, driven with
// XTest and inspected with xwininfo, xprop and the pixels it shows.
#include <unistd.h>

#include <algorithm>

#include "tests/app/app_fixture.h"

// They open nothing and end with status 0, as scripts and hosts may rely on,
// with one line on standard error that says so.
TEST_F(AppTest, SwitchesOtherThanScreenSaverAndAboutEndWithANote)
{
    const std::vector<std::vector<std::string>> commandLines = {
        {"/p", "1234"}, {"/C"}, {"/P"}, {"/X"}, {"s"}, {""}, {"/x"}, {"ab"}, {"--frobnicate"},
    };
    for (const auto& arguments : commandLines) {
        SCOPED_TRACE(arguments[0]);
        ChildProcess& child = start(arguments);
        EXPECT_EQ(waitForExit(child, 10), std::optional<int>(0));
        EXPECT_EQ(processOutput(child),
                  "nimbral: nothing to run for \"" + arguments[0] + "\"; see nimbral --help\n");
        EXPECT_TRUE(windowsTitled(kTitle).empty());
        EXPECT_TRUE(windowsTitled(kCaption).empty());
    }
}

// What a user asks of any program: each answer on its stream, and the status.
TEST_F(AppTest, HelpAndVersionAnswerOnStandardOutput)
{
    // One stream of the program alone, the other sent to /dev/null.
    const auto streamOf = [&](const std::vector<std::string>& arguments, int kept, int& status) {
        std::vector<std::string> shell = {
            "-c", std::string("exec \"$0\" \"$@\" ") + (kept == 1 ? "2" : "1") + ">/dev/null", kProgram};
        shell.insert(shell.end(), arguments.begin(), arguments.end());
        children_.push_back(startProcess("/bin/sh", shell, {"XDG_RUNTIME_DIR=" + runtime_}));
        status = waitForExit(children_.back(), 10).value_or(-1);
        return processOutput(children_.back());
    };
    const struct {
        std::vector<std::string> arguments;
        const char* standardOutput;  // what it holds
        const char* standardError;   // the whole of it
        int status;
    } cases[] = {
        {{"--help"}, "Usage: nimbral", "", 0},
        {{"-h"}, "Usage: nimbral", "", 0},
        {{"--version"}, "Nimbral ", "", 0},
        {{"-root", "--delay", "0", "--delay", "bad"},
         "",
         "nimbral: --delay \"bad\": not a number of microseconds\n",
         1},
        {{"-x", "--help"}, "", "nimbral: nothing to run for \"-x\"; see nimbral --help\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        int outputStatus = -1, errorStatus = -1;
        const std::string output = streamOf(c.arguments, 1, outputStatus);
        EXPECT_EQ(streamOf(c.arguments, 2, errorStatus), c.standardError);
        EXPECT_EQ(outputStatus, c.status);
        EXPECT_EQ(errorStatus, c.status);
        if (c.standardOutput[0] == '\0')
            EXPECT_EQ(output, "");
        else
            EXPECT_EQ(output.rfind(c.standardOutput, 0), 0u) << output;
    }
    // The usage names what the manual's synopsis has, and no more than a screen.
    int status = -1;
    const std::string usage = streamOf({"--help"}, 1, status);
    for (const char* named : {"--window-id", "--delay", "-root", "--display", "--fps", "XSCREENSAVER_WINDOW",
                              "Escape", "Exit status"})
        EXPECT_NE(usage.find(named), std::string::npos) << named;
    EXPECT_LT(std::count(usage.begin(), usage.end(), '\n'), 40);
    EXPECT_EQ(streamOf({"--version"}, 1, status), "Nimbral " NIMBRAL_VERSION "\n");
    // An answer that cannot be written is a failure, and says why.
    children_.push_back(startProcess("/bin/sh", {"-c", "exec \"$0\" --help >/dev/full", kProgram},
                                     {"XDG_RUNTIME_DIR=" + runtime_}));
    EXPECT_EQ(waitForExit(children_.back(), 10), std::optional<int>(1));
    EXPECT_EQ(processOutput(children_.back()),
              "nimbral: cannot write to standard output: No space left on device\n");
    EXPECT_TRUE(windowsTitled(kTitle).empty());
}

TEST_F(AppTest, AboutBoxStaysUntilDismissed)
{
    for (const std::string key : {"Return", "Escape"}) {
        SCOPED_TRACE(key);
        ChildProcess& child = start({key == "Return" ? "/c" : "/c:1234"});
        const Window box = waitForWindow(kCaption, 10);
        ASSERT_NE(box, 0u);
        // Matched to the menu entry and to this process like the main window.
        EXPECT_NE(windowProperty(box, "WM_CLASS").find("= \"nimbral\", \"Nimbral\""), std::string::npos);
        EXPECT_NE(windowProperty(box, "_NET_WM_PID").find("= " + std::to_string(child.pid)),
                  std::string::npos);
        pause(0.5);
        EXPECT_TRUE(isRunning(child));
        EXPECT_TRUE(windowsTitled(kTitle).empty()) << "no main window for the about box";
        typeKey(key);
        EXPECT_EQ(waitForExit(child, 10), std::optional<int>(0));
    }
}

TEST_F(AppTest, WindowedModeOpensAFramedWindowAt200By100)
{
    start({});
    const Window window = waitForWindow(kTitle, 15);
    ASSERT_NE(window, 0u);
    const Geometry geometry = windowGeometry(window);
    EXPECT_EQ(geometry.x, 200);
    EXPECT_EQ(geometry.y, 100);
    EXPECT_EQ(geometry.width, 800);
    EXPECT_EQ(geometry.height, 600);
    EXPECT_EQ(windowProperty(window, "_MOTIF_WM_HINTS").find("0x2, 0x0, 0x0"), std::string::npos);
    EXPECT_EQ(windowProperty(window, "_NET_WM_STATE").find("ABOVE"), std::string::npos);
    movePointer(10, 10);
    pause(0.2);
    EXPECT_FALSE(pointerIsHidden()) << "the root window keeps its pointer";
    pointInto(window);
    pause(0.2);
    EXPECT_TRUE(pointerIsHidden()) << "the pointer is hidden over the window";
    EXPECT_TRUE(drawsSomething(window)) << "the cloud is drawn";
}

TEST_F(AppTest, ScreenSaverModeCoversTheScreenWithoutFrameOnTop)
{
    for (const std::string argument : {"/s", "-s", "xs", "/screen", "/S", "-S"}) {
        SCOPED_TRACE(argument);
        ChildProcess& child = start({argument});
        const Window window = waitForWindow(kTitle, 15);
        ASSERT_NE(window, 0u);
        pause(1.0);
        const Geometry geometry = windowGeometry(window);
        EXPECT_EQ(geometry.x, 0);
        EXPECT_EQ(geometry.y, 0);
        EXPECT_EQ(geometry.width, screenWidth());
        EXPECT_EQ(geometry.height, screenHeight());
        EXPECT_NE(windowProperty(window, "_MOTIF_WM_HINTS").find("= 0x2, 0x0, 0x0"), std::string::npos);
        EXPECT_NE(windowProperty(window, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos);
        EXPECT_TRUE(drawsSomething(window)) << "the cloud is drawn";
        stopProcess(child);
    }
}

TEST_F(AppTest, WindowsTellTheDesktopWhoseTheyAre)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"/s"}}) {
        ChildProcess& child = start(arguments);
        const Window window = waitForWindow(kTitle, 15);
        ASSERT_NE(window, 0u);
        EXPECT_NE(windowProperty(window, "WM_CLASS").find("= \"nimbral\", \"Nimbral\""), std::string::npos);
        EXPECT_NE(windowProperty(window, "_NET_WM_PID").find("= " + std::to_string(child.pid)),
                  std::string::npos);
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        EXPECT_NE(windowProperty(window, "WM_CLIENT_MACHINE").find(std::string("\"") + host + "\""),
                  std::string::npos);
        // Three sizes, each its width and height, then its pixels.
        const std::string icon = windowProperty(window, "_NET_WM_ICON");
        for (const char* size : {"16 x 16", "32 x 32", "48 x 48"})
            EXPECT_NE(icon.find(std::string("Icon (") + size + "):"), std::string::npos) << size;
        stopProcess(child);
    }
}

TEST_F(AppTest, ScreenSaverRestylesItsOwnWindowNotAWindowedOnes)
{
    ChildProcess& windowed = start({});
    const Window older = waitForWindow(kTitle, 15);
    ASSERT_NE(older, 0u);
    pause(0.5);
    ChildProcess& saver = start({"/s"});
    Window own = 0;
    for (int attempt = 0; attempt < 150 && own == 0; ++attempt) {
        for (Window window : windowsTitled(kTitle))
            if (windowProperty(window, "_NET_WM_PID").find(std::to_string(saver.pid)) != std::string::npos)
                own = window;
        pause(0.1);
    }
    ASSERT_NE(own, 0u);
    pause(1.0);
    const Geometry framed = windowGeometry(older);
    EXPECT_EQ(framed.x, 200);
    EXPECT_EQ(framed.width, 800);
    EXPECT_EQ(windowProperty(older, "_MOTIF_WM_HINTS").find("0x2, 0x0, 0x0"), std::string::npos);
    const Geometry covering = windowGeometry(own);
    EXPECT_EQ(covering.x, 0);
    EXPECT_EQ(covering.width, screenWidth());
    EXPECT_NE(windowProperty(own, "_MOTIF_WM_HINTS").find("= 0x2, 0x0, 0x0"), std::string::npos);

    // Escape ends the screen saver, not the windowed program beneath it.
    typeKey("Escape");
    EXPECT_EQ(waitForExit(saver, 10), std::optional<int>(0));
    EXPECT_TRUE(isRunning(windowed));
}

TEST_F(AppTest, OneArgumentDrivenInstanceAtATime)
{
    ChildProcess& saver = start({"/s"});
    ASSERT_NE(waitForWindow(kTitle, 15), 0u);

    for (const std::string argument : {"/s", "/c", "/p"}) {
        SCOPED_TRACE(argument);
        ChildProcess& second = start({argument});
        EXPECT_EQ(waitForExit(second, 5), std::optional<int>(0));
        EXPECT_TRUE(windowsTitled(kCaption).empty());
        EXPECT_EQ(windowsTitled(kTitle).size(), 1u);
    }

    // A windowed instance takes no lock and is not blocked by one.
    start({});
    pause(3.0);
    EXPECT_EQ(windowsTitled(kTitle).size(), 2u);

    // The lock goes with the process that held it.
    stopProcess(saver);
    ChildProcess& next = start({"/s"});
    pause(3.0);
    EXPECT_TRUE(isRunning(next));
}

TEST_F(AppTest, GlutOptionAsFirstArgumentTakesTheLockButNotTheScreen)
{
    // "-sync" passes the decision as a screen-saver switch, then GLUT takes it away.
    start({"-sync"});
    const Window window = waitForWindow(kTitle, 15);
    ASSERT_NE(window, 0u);
    const Geometry geometry = windowGeometry(window);
    EXPECT_EQ(geometry.x, 200);
    EXPECT_EQ(geometry.width, 800);
    EXPECT_EQ(geometry.height, 600);
    ChildProcess& second = start({"/s"});
    EXPECT_EQ(waitForExit(second, 5), std::optional<int>(0));
}

TEST_F(AppTest, DraggingTurnsTheCloud)
{
    start({});
    const Window window = waitForWindow(kTitle, 15);
    ASSERT_NE(window, 0u);
    pointInto(window);
    typeKey("space");
    const ScreenImage before = settledPicture(window);
    EXPECT_LT(differingShare(before, settledPicture(window)), 0.001) << "paused means still";

    const Geometry geometry = windowGeometry(window);
    const int x = geometry.x + 300, y = geometry.y + 300;
    movePointer(x, y);
    pressButton(1, true);
    for (int step = 1; step <= 10; ++step) {
        movePointer(x + 6 * step, y + 3 * step);
        pause(0.05);
    }
    pressButton(1, false);
    const ScreenImage after = settledPicture(window);
    EXPECT_GT(differingShare(before, after), 0.005);

    // Plain motion without a button turns nothing.
    movePointer(x - 100, y - 100);
    pause(0.3);
    EXPECT_LT(differingShare(after, settledPicture(window)), 0.001);
}

TEST_F(AppTest, KeysChangeWhatTheyShouldAndNothingElse)
{
    ChildProcess& child = start({});
    const Window window = waitForWindow(kTitle, 15);
    ASSERT_NE(window, 0u);
    pointInto(window);

    // Running, the picture keeps changing; Space stills it.
    const ScreenImage moving = grabWindow(window);
    pause(0.5);
    EXPECT_GT(differingShare(moving, grabWindow(window)), 0.0005);
    typeKey("space");
    const ScreenImage still = settledPicture(window);
    EXPECT_LT(differingShare(still, settledPicture(window)), 0.001);

    // Keys that mean nothing leave the picture as it is.
    typeKey("B", true);
    typeKey("F", true);
    typeKey("R", true);
    typeKey("x");
    typeKey("b", false, true);
    typeKey("Left");
    typeKey("F1");
    EXPECT_LT(differingShare(still, settledPicture(window)), 0.001);

    // A dot whose red, green and blue happen to match looks grey too: count
    // against the picture without the cube.
    const int greyWithoutCube = countGreyPixels(grabWindow(window));
    typeKey("b");
    EXPECT_GT(countGreyPixels(settledPicture(window)), greyWithoutCube + 300) << "the cube appears";
    typeKey("b");
    EXPECT_LE(countGreyPixels(settledPicture(window)), greyWithoutCube + 2) << "and goes";

    typeKey("r");
    const ScreenImage reseeded = settledPicture(window);
    EXPECT_GT(differingShare(still, reseeded), 0.005) << "a new layout";
    EXPECT_LT(differingShare(reseeded, settledPicture(window)), 0.001) << "still paused";

    // A fresh layout lies on the unit sphere, whose far half reaches into the
    // fog; what the cloud has become by the time of the pause may not. Its far
    // dots are a few thousand pixels among old trails that fog leaves alone, so
    // look for a change of that size that darkens the picture.
    const ScreenImage clear = settledPicture(window);
    const double clearBrightness = meanBrightness(clear);
    const auto fogged = [&](const ScreenImage& image) {
        return differingShare(clear, image) > 0.001 && meanBrightness(image) < clearBrightness;
    };
    typeKey("f");
    EXPECT_TRUE(fogged(pictureOnceItShows(window, fogged))) << "fog darkens the far half";
    typeKey("f");
    const ScreenImage unfogged = pictureOnceItShows(
        window, [&](const ScreenImage& image) { return differingShare(clear, image) < 0.001; });
    EXPECT_LT(differingShare(clear, unfogged), 0.001) << "fog off again";

    typeKey("space");
    pause(0.5);
    EXPECT_GT(differingShare(reseeded, grabWindow(window)), 0.0005) << "moving again";

    typeKey("Escape");
    EXPECT_EQ(waitForExit(child, 10), std::optional<int>(0));
}
