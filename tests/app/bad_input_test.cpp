// Everything the outside can hand the real program: odd command lines, a lock
// that cannot be taken, no display or one that goes away, tiny windows.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/app/app_fixture.h"

namespace {

enum class Outcome {
    kEndsSilently,  // status 0, one line that says so, no window
    kScreenSaver,   // the full-screen window opens and stays
    kGlutMessage,   // GLUT refuses with a message of its own, no signal, no hang
    kRefused,       // status 1 and one line of ours that names the option
};

// A file that cannot be opened gives an empty string, so a deleted file and an emptied one both
// fail a comparison with the expected text.
std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isSymlink(const std::string& path)
{
    struct stat info {};
    // lstat looks at the link itself; stat would follow it and report the regular file it points
    // to.
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

const std::string kLockName = "/Nimbral ScreenSaver.lock";

}  // namespace

TEST_F(AppTest, OddCommandLinesEndCleanly)
{
    const struct {
        std::vector<std::string> arguments;
        Outcome outcome;
    } cases[] = {
        {{""}, Outcome::kEndsSilently},
        {{"x"}, Outcome::kEndsSilently},
        {{std::string(10000, 'x')}, Outcome::kEndsSilently},
        {{"/s" + std::string(9998, 'x')}, Outcome::kScreenSaver},
        {{"\xff\xfe\xfd"}, Outcome::kEndsSilently},
        {{"\xffs\xfe"}, Outcome::kScreenSaver},
        {{"/s", "-display"}, Outcome::kRefused},
        {{"-display"}, Outcome::kRefused},
        {{"/s", "-geometry"}, Outcome::kGlutMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0].substr(0, 12));
        ChildProcess& child = start(c.arguments);
        switch (c.outcome) {
        case Outcome::kEndsSilently: {
            EXPECT_EQ(waitForExit(child, 10), std::optional<int>(0));
            // One readable line, however long or odd the argument.
            const std::string output = processOutput(child);
            EXPECT_EQ(output.rfind("nimbral: nothing to run for \"", 0), 0u) << output;
            EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
            EXPECT_LT(output.size(), 200u);
            break;
        }
        case Outcome::kScreenSaver:
            EXPECT_NE(waitForWindow(kTitle, 15), 0u);
            EXPECT_TRUE(isRunning(child));
            stopProcess(child);
            break;
        case Outcome::kGlutMessage: {
            const std::optional<int> status = waitForExit(child, 10);
            ASSERT_TRUE(status.has_value());
            EXPECT_LT(*status, 128) << "ended by a signal";
            EXPECT_NE(processOutput(child).find("freeglut"), std::string::npos);
            break;
        }
        case Outcome::kRefused:
            EXPECT_EQ(waitForExit(child, 10), std::optional<int>(1));
            EXPECT_EQ(processOutput(child), "nimbral: -display: no display name follows\n");
            break;
        }
        EXPECT_TRUE(windowsTitled(kTitle).empty());
    }
}

TEST_F(AppTest, ALockThatCannotBeTakenIsNoFailure)
{
    // Each case prepares the runtime folder and then checks that nothing was
    // written where it should not have been.
    const std::string victim = makePrivateFolder() + "/victim";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // any child starts.
    std::ofstream(victim) << "keep me";
    const std::string shared = makePrivateFolder();
    chmod(shared.c_str(), 01777);
    const std::string readOnly = makePrivateFolder();
    chmod(readOnly.c_str(), 0500);
    const std::string withFolder = makePrivateFolder();
    mkdir((withFolder + kLockName).c_str(), 0700);
    const std::string withSymlink = makePrivateFolder();
    // A program that followed this link when creating its lock could overwrite the victim.
    ASSERT_EQ(symlink(victim.c_str(), (withSymlink + kLockName).c_str()), 0);

    const struct {
        const char* name;
        std::string environment;  // "XDG_RUNTIME_DIR=..." or "XDG_RUNTIME_DIR" to unset it
    } cases[] = {
        {"no runtime folder", "XDG_RUNTIME_DIR"},
        {"relative path", "XDG_RUNTIME_DIR=relative/folder"},
        {"folder that does not exist", "XDG_RUNTIME_DIR=/nonexistent/nimbral"},
        {"folder others can write", "XDG_RUNTIME_DIR=" + shared},
        {"read-only folder", "XDG_RUNTIME_DIR=" + readOnly},
        {"a folder where the lock goes", "XDG_RUNTIME_DIR=" + withFolder},
        {"a symlink where the lock goes", "XDG_RUNTIME_DIR=" + withSymlink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess& saver = start({"/s"}, {c.environment});
        EXPECT_NE(waitForWindow(kTitle, 15), 0u);
        EXPECT_TRUE(isRunning(saver)) << processOutput(saver);
        stopProcess(saver);
    }
    EXPECT_EQ(fileText(victim), "keep me");
    EXPECT_TRUE(isSymlink(withSymlink + kLockName));
    EXPECT_TRUE(isFolder(withFolder + kLockName));
    EXPECT_NE(access((shared + kLockName).c_str(), F_OK), 0) << "no lock in a shared folder";
}

TEST_F(AppTest, AFullRuntimeFolderIsNoFailure)
{
    // The mount below sets mode=0700 because tmpfs is otherwise writable by everyone, which would
    // test the shared-folder case again instead of a full one.
    const std::string full = makePrivateFolder();
    // A file system with no inode to spare: creating the lock fails.
    if (mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k,nr_inodes=1,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a file system here";
    ChildProcess& saver = start({"/s"}, {"XDG_RUNTIME_DIR=" + full});
    EXPECT_NE(waitForWindow(kTitle, 15), 0u);
    EXPECT_TRUE(isRunning(saver));
    stopProcess(saver);
    // The checks above are EXPECTs, so a failed one still reaches this unmount; it comes after the
    // stop because a file system in use cannot be unmounted.
    umount(full.c_str());
}

// No display, or one whose server is gone, for a window or box of our own:
// one line of ours that names it, status 1, and no GLUT message.
TEST_F(AppTest, AMissingDisplayIsOneLineOfOurs)
{
    std::string dead;
    ASSERT_NO_FATAL_FAILURE(endedDisplay(dead));
    const std::string unset =
        "nimbral: no display to draw on: DISPLAY is not set (name one with --display NAME)\n";
    const std::string gone = "nimbral: cannot open the display \"" + dead +
                             "\" (is its X server running? name another with --display NAME)\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"-s"}, {"/c"}, {"--fps"}}) {
        SCOPED_TRACE(arguments.empty() ? "windowed" : arguments[0]);
        ChildProcess& withoutDisplay = start(arguments, {"DISPLAY"});
        EXPECT_EQ(waitForExit(withoutDisplay, 10), std::optional<int>(1));
        EXPECT_EQ(processOutput(withoutDisplay), unset);
        ChildProcess& goneDisplay = start(arguments, {"DISPLAY=" + dead});
        EXPECT_EQ(waitForExit(goneDisplay, 10), std::optional<int>(1));
        EXPECT_EQ(processOutput(goneDisplay), gone);
        // Named on the command line, it wins over a display that works.
        std::vector<std::string> named = arguments;
        named.insert(named.end(), {"--display", dead});
        ChildProcess& namedDisplay = start(named);
        EXPECT_EQ(waitForExit(namedDisplay, 10), std::optional<int>(1));
        EXPECT_EQ(processOutput(namedDisplay), gone);
    }
    EXPECT_TRUE(windowsTitled(kTitle).empty());
    EXPECT_TRUE(windowsTitled(kCaption).empty());
}

// The display named after the switch, in either form, is the one drawn on,
// with DISPLAY unset as in a session without one.
TEST_F(AppTest, TheDisplayNamedIsDrawnOn)
{
    for (const std::string form : {"--display", "-display="}) {
        SCOPED_TRACE(form);
        std::string display;
        ASSERT_NO_FATAL_FAILURE(startOwnXServer(display));
        Display* other = XOpenDisplay(display.c_str());
        ASSERT_NE(other, nullptr);
        FrameCounter frames;
        ASSERT_TRUE(startCountingFrames(frames, DefaultRootWindow(other), display.c_str()));
        std::vector<std::string> arguments = {"-s", form};
        if (form.back() == '=')
            arguments.back() += display;
        else
            arguments.push_back(display);
        ChildProcess& child = start(arguments, {"DISPLAY"});
        EXPECT_GE(framesDrawnBy(child, frames, 3), 3) << processOutput(child);
        EXPECT_TRUE(isRunning(child)) << processOutput(child);
        EXPECT_TRUE(windowsTitled(kTitle).empty()) << "a window on the test's display";
        stopProcess(child);
        EXPECT_EQ(processOutput(child), "");
        XCloseDisplay(other);
    }
}

// The X server ends under its own window: one line of ours that names the
// display, and status 1, in the ordinary window, over the whole screen and
// in the about box.
TEST_F(AppTest, EndsWhenItsDisplayGoesAway)
{
    const struct {
        std::vector<std::string> arguments;
        long drawings;  // seen on the screen before the server ends: frames, or the box drawn once
    } cases[] = {{{}, 3}, {{"-s"}, 3}, {{"/c"}, 1}};
    for (const auto& [arguments, drawings] : cases) {
        SCOPED_TRACE(arguments.empty() ? "windowed" : arguments[0]);
        // A display of its own, so that the test's own server stays up.
        std::string display;
        ASSERT_NO_FATAL_FAILURE(startOwnXServer(display));
        ChildProcess& xvfb = children_.back();
        // Left open and never used again: the server's end breaks it.
        Display* watched = XOpenDisplay(display.c_str());
        ASSERT_NE(watched, nullptr);
        FrameCounter frames;
        ASSERT_TRUE(startCountingFrames(frames, DefaultRootWindow(watched), display.c_str()));
        ChildProcess& child = start(arguments, {"DISPLAY=" + display});
        const long drawn = framesDrawnBy(child, frames, drawings);
        ASSERT_GE(drawn, drawings) << processOutput(child);
        stopProcess(xvfb);
        EXPECT_EQ(waitForExit(child, 15), std::optional<int>(1)) << "still running without its display";
        EXPECT_EQ(processOutput(child), "nimbral: lost the connection to the display \"" + display + "\"\n");
    }
}

// A display whose server refuses indirect rendering (X servers do, unless
// started with +iglx) gives no GL context to a program that asks for one:
// one line of ours that names the display and says what to do, and status 1,
// in every way of starting.
TEST_F(AppTest, NoGlContextFromTheDisplayIsOneLine)
{
    std::string display;
    ASSERT_NO_FATAL_FAILURE(startOwnXServer(display));
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    const Window host = mappedWindowOn(other);
    const std::string hint = "an X server started without +iglx gives no indirect ";
    const struct {
        std::vector<std::string> arguments;
        std::string start;  // how the line starts
        std::string end;    // how it ends
    } cases[] = {
        {{}, "nimbral: no OpenGL window on the display \"" + display + "\": ", hint + "OpenGL context\n"},
        {{"-s"}, "nimbral: no OpenGL window on the display \"" + display + "\": ", hint + "OpenGL context\n"},
        {{"--root"},
         "nimbral: --root: no OpenGL context from the display \"" + display + "\" (",
         hint + "one)\n"},
        {{"-s", "--window-id", hex(host)},
         "nimbral: --window-id \"" + hex(host) + "\": no OpenGL context from the display \"" + display +
             "\" (",
         hint + "one)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "windowed" : c.arguments[0]);
        ChildProcess& child =
            start(c.arguments, {"DISPLAY=" + display, "LIBGL_ALWAYS_INDIRECT=1", "XSCREENSAVER_WINDOW"});
        EXPECT_EQ(waitForExit(child, 15), std::optional<int>(1));
        const std::string output = processOutput(child);
        EXPECT_EQ(output.rfind(c.start, 0), 0u) << output;
        const bool endsRight = output.size() >= c.end.size() &&
                               output.compare(output.size() - c.end.size(), c.end.size(), c.end) == 0;
        EXPECT_TRUE(endsRight) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
    XCloseDisplay(other);
}

TEST_F(AppTest, TinyWindowsKeepDrawing)
{
    start({});
    const Window window = waitForWindow(kTitle, 15);
    ASSERT_NE(window, 0u);
    // Size 1 is reached twice, once from the normal size and once from 2.
    for (int size : {1, 2, 1}) {
        XResizeWindow(testDisplay(), window, size, size);
        XSync(testDisplay(), False);
        pause(0.5);
    }
    // The picture is judged only at this size, since one or two pixels a side show too little.
    XResizeWindow(testDisplay(), window, 400, 300);
    XSync(testDisplay(), False);
    EXPECT_TRUE(drawsSomething(window)) << "the cloud is drawn again";
    EXPECT_EQ(windowGeometry(window).width, 400);
}
