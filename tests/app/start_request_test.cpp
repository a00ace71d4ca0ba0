// Command lines through the reader of the start request: the mode each asks
// for, the values that win and the one line a refused start prints.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/start_request.h"

namespace {

constexpr auto kUnix = CommandLineConventions::kUnixOptions;
constexpr auto kWindows = CommandLineConventions::kWindowsSwitches;

// Builds the argument list as main receives it and reads it. `windowVariable` stands for the text
// of XSCREENSAVER_WINDOW, with nullptr for a variable that is not set. The Unix conventions apply
// unless a test asks for the others.
StartRequest requestFor(std::vector<std::string> arguments, const char* windowVariable = nullptr,
                        CommandLineConventions conventions = kUnix)
{
    // The program's name takes index 0, so the first argument of a table row is read as argv[1].
    arguments.insert(arguments.begin(), "nimbral");
    // Being static, these strings survive the return, but the next call overwrites them. Finish
    // with one request before asking for another, as the tests below do.
    static std::vector<std::string> kept;  // argv must outlive the request
    // The copy comes before any pointer is taken: pointers into `arguments` itself would dangle
    // once this function returns.
    kept = arguments;
    static std::vector<char*> argv;
    // The vector is static too, so without this the pointers of the previous call would stand
    // before the new ones.
    argv.clear();
    for (std::string& argument : kept)
        argv.push_back(argument.data());
    // The closing null is not counted, since argc comes from `kept`: {"-root"} gives argc 2 and
    // three entries in argv.
    argv.push_back(nullptr);
    return startRequestFor(static_cast<int>(kept.size()), argv.data(), windowVariable, true, conventions);
}

// What a request draws into: a host's window by its id, the root, or neither.
struct Drawn {
    std::optional<std::uint32_t> window;
    bool root = false;
};
const Drawn kRoot{std::nullopt, true};
const Drawn kNoWindow{};

bool operator==(const Drawn& a, const Drawn& b)
{
    return a.window == b.window && a.root == b.root;
}

void PrintTo(const Drawn& drawn, std::ostream* out)
{
    *out << (drawn.root     ? "the root"
             : drawn.window ? "window " + std::to_string(*drawn.window)
                            : "no window");
}

Drawn drawnBy(const StartRequest& request)
{
    return {request.hostWindow, request.onRootWindow};
}

}  // namespace

TEST(StartRequest, ModesOfTheFirstArgument)
{
    const struct {
        std::vector<std::string> arguments;
        CommandLineConventions conventions;
        RunMode mode;
        bool takesLock;
        std::string endNote;
        InstallerStart installerStart = InstallerStart::kAsked;
    } cases[] = {
        {{"--help"}, kUnix, RunMode::kShowUsage, false, ""},
        {{"-h"}, kUnix, RunMode::kShowUsage, false, ""},
        {{"--version"}, kUnix, RunMode::kShowVersion, false, ""},
        {{"-root"}, kUnix, RunMode::kHostWindow, false, ""},
        {{"--root"}, kUnix, RunMode::kHostWindow, false, ""},
        {{"-x"},
         kUnix,
         RunMode::kEndSilently,
         true,
         "nimbral: nothing to run for \"-x\"; see nimbral --help"},
        {{"/p", "1234"},
         kUnix,
         RunMode::kEndSilently,
         true,
         "nimbral: nothing to run for \"/p\"; see nimbral --help"},
        {{"--helpme"},
         kUnix,
         RunMode::kEndSilently,
         true,
         "nimbral: nothing to run for \"--helpme\"; see nimbral --help"},
        {{std::string(60, 'x') + "\n"},
         kUnix,
         RunMode::kEndSilently,
         true,
         "nimbral: nothing to run for \"" + std::string(48, 'x') + "\"... (61 bytes); see nimbral --help"},
        {{"/s"}, kUnix, RunMode::kScreenSaver, true, ""},
        {{"/c"}, kUnix, RunMode::kShowAbout, true, ""},
        // Windows keeps its switches alone, and their silent end.
        {{"--help"}, kWindows, RunMode::kEndSilently, true, ""},
        {{"--version"}, kWindows, RunMode::kEndSilently, true, ""},
        {{"-root"}, kWindows, RunMode::kEndSilently, true, ""},
        {{"--root"}, kWindows, RunMode::kEndSilently, true, ""},
        {{"/s", "--root"}, kWindows, RunMode::kScreenSaver, true, ""},
        // Its preview switch draws into the settings' window, without the lock.
        {{"/p", "1234"}, kWindows, RunMode::kPreview, false, ""},
        {{"/p:1234"}, kWindows, RunMode::kPreview, false, ""},
        {{"/P", "1234"}, kWindows, RunMode::kEndSilently, true, ""},
        // The installer's elevated start: exactly its switch, first, and a
        // switch like any other for the mode.
        {{"/install"}, kWindows, RunMode::kEndSilently, true, "", InstallerStart::kInstallOnly},
        {{"/install", "/s"}, kWindows, RunMode::kEndSilently, true, "", InstallerStart::kInstallOnly},
        {{"/INSTALL"}, kWindows, RunMode::kEndSilently, true, ""},
        {{"/installed"}, kWindows, RunMode::kEndSilently, true, ""},
        {{"/i"}, kWindows, RunMode::kEndSilently, true, ""},
        {{"/s", "/install"}, kWindows, RunMode::kScreenSaver, true, ""},
        {{"/install"},
         kUnix,
         RunMode::kEndSilently,
         true,
         "nimbral: nothing to run for \"/install\"; see nimbral --help",
         InstallerStart::kInstallOnly},
        {{"--fps", "/install"},
         kUnix,
         RunMode::kEndSilently,
         true,
         "nimbral: nothing to run for \"/install\"; see nimbral --help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + (c.conventions == kUnix ? " (Unix)" : " (Windows)"));
        const StartRequest request = requestFor(c.arguments, nullptr, c.conventions);
        EXPECT_EQ(request.mode, c.mode);
        EXPECT_EQ(request.takesLock, c.takesLock);
        EXPECT_EQ(request.endNote, c.endNote);
        EXPECT_EQ(request.installerStart, c.installerStart);
    }
}

// The settings pass the preview's window in decimal, after a space or a colon;
// anything else names none, and the preview then ends silently.
TEST(StartRequest, ThePreviewsWindow)
{
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::uint32_t> window;
    } cases[] = {
        {{"/p", "1234"}, 1234u},
        {{"/p:1234"}, 1234u},
        {{"-p", "0x4d2"}, 1234u},
        {{"/p"}, std::nullopt},
        {{"/p", "0"}, std::nullopt},
        {{"/p:"}, std::nullopt},
        {{"/p", "12ab"}, std::nullopt},
        {{"/p", "4294967296"}, std::nullopt},
        {{"/p", "4294967295"}, 0xffffffffu},
        {{"/p1234"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        const StartRequest request = requestFor(c.arguments, nullptr, kWindows);
        EXPECT_EQ(request.mode, RunMode::kPreview);
        EXPECT_EQ(request.hostWindow, c.window);
        EXPECT_FALSE(request.onRootWindow);
    }
}

// -root in both forms, first or after the switch, as users write it and as the
// daemon hands it over; a window named wins over it.
TEST(StartRequest, TheRootWindowUnlessAWindowIsNamed)
{
    const struct {
        std::vector<std::string> arguments;
        const char* windowVariable;
        Drawn drawn;
    } cases[] = {
        {{"-root"}, nullptr, kRoot},
        {{"-root"}, "", kRoot},
        {{"--root"}, nullptr, kRoot},
        {{"-s", "--root"}, nullptr, kRoot},
        {{"-s", "-root"}, nullptr, kRoot},
        {{"--root", "-s"}, nullptr, kRoot},
        {{"-s", "--delay", "5", "--root"}, nullptr, kRoot},
        {{"-root"}, "0x42", {0x42u}},
        {{"-s", "--root"}, "0x42", {0x42u}},
        {{"-root", "--window-id", "0x43"}, "0x42", {0x43u}},
        {{"-s", "--window-id=0x43", "--root"}, nullptr, {0x43u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        const StartRequest request = requestFor(c.arguments, c.windowVariable);
        EXPECT_EQ(request.mode, RunMode::kHostWindow);
        EXPECT_FALSE(request.takesLock);
        EXPECT_EQ(drawnBy(request), c.drawn);
    }
    const StartRequest paced = requestFor({"-root", "--delay", "500"});
    EXPECT_EQ(drawnBy(paced), kRoot);
    EXPECT_EQ(paced.delay, 500);
    // Only a screen-saver start draws on the root, and a value is never an option.
    EXPECT_EQ(requestFor({"-c", "--root"}).mode, RunMode::kShowAbout);
    EXPECT_EQ(requestFor({"-s", "--delay", "--root"}).mode, RunMode::kRefused);
    EXPECT_EQ(requestFor({"-s", "-visual", "--root"}).mode, RunMode::kScreenSaver);
}

// The display named in both forms, checked in every start that reads it, and
// handed to GLUT as the one form it reads.
TEST(StartRequest, TheDisplayInEveryStart)
{
    const struct {
        std::vector<std::string> arguments;
        RunMode mode;
        std::string display;  // the display named, or the refused start's line
    } cases[] = {
        {{"-root", "-display", ":3"}, RunMode::kHostWindow, ":3"},
        {{"--root", "--display=:4", "--display", ":5"}, RunMode::kHostWindow, ":5"},
        {{"-s", "--window-id", "0x10", "-display=host:0.1"}, RunMode::kHostWindow, "host:0.1"},
        {{"-s", "-display", ":6", "--root"}, RunMode::kHostWindow, ":6"},
        {{"-root"}, RunMode::kHostWindow, ""},
        {{"-s", "-display", ":7"}, RunMode::kScreenSaver, ":7"},
        {{"-s", "--display=:7"}, RunMode::kScreenSaver, ":7"},
        {{"--display", ":8"}, RunMode::kWindowed, ":8"},
        {{"-c", "-display", ":9"}, RunMode::kShowAbout, ":9"},
        {{"-s", "--display"}, RunMode::kRefused, "nimbral: --display: no display name follows"},
        {{"-display"}, RunMode::kRefused, "nimbral: -display: no display name follows"},
        {{"-c", "--display="}, RunMode::kRefused, "nimbral: --display \"\": no display name"},
        {{"--root", "--display"}, RunMode::kRefused, "nimbral: --display: no display name follows"},
        {{"-root", "-display="}, RunMode::kRefused, "nimbral: -display \"\": no display name"},
        {{"-root", "-display", "", "-display", ":3"},
         RunMode::kRefused,
         "nimbral: -display \"\": no display name"},
        // The first bad value refuses the start, a window's before a display's.
        {{"-s", "--display", "", "--window-id", "zz"},
         RunMode::kRefused,
         "nimbral: --window-id \"zz\": not a window number"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        const StartRequest request = requestFor(c.arguments);
        EXPECT_EQ(request.mode, c.mode);
        if (c.mode == RunMode::kRefused)
            EXPECT_EQ(refusalMessage(request.refusal), c.display);
        else
            EXPECT_EQ(request.displayValue.given ? request.displayValue.text : "", c.display);
        EXPECT_EQ(request.endNote, "");
    }
    // GLUT reads -display NAME alone: every other form reaches it as that one,
    // after the rest of the line as it was.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> glut;
    } handed[] = {
        {{"-s", "--display", ":7", "-sync"}, {"nimbral", "-s", "-sync", "-display", ":7"}},
        {{"--display=:7", "--fps", "-s"}, {"nimbral", "--fps", "-s", "-display", ":7"}},
        {{"-display", ":1", "-display=:2"}, {"nimbral", "-display", ":2"}},
        {{"-s", "--delay", "--display"}, {"nimbral", "-s", "--delay", "--display"}},
        {{"-s"}, {"nimbral", "-s"}},
    };
    for (const auto& c : handed) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        EXPECT_EQ(requestFor(c.arguments).glutArguments, c.glut);
    }
}

// The classic hacks' standard options that mean nothing here run as without
// them, each with a note, so that a daemon never sees a saver that failed.
TEST(StartRequest, TheHacksOtherStandardOptionsAreIgnoredWithANote)
{
    const StartRequest request =
        requestFor({"--root", "--fps", "--visual", "best", "-install", "--delay", "7", "-visual=default"});
    EXPECT_EQ(request.mode, RunMode::kHostWindow);
    EXPECT_EQ(drawnBy(request), kRoot);
    EXPECT_EQ(request.delay, 7);
    EXPECT_EQ(request.endNote, "nimbral: --visual ignored: the visual is chosen to suit OpenGL\n"
                               "nimbral: -install ignored: the picture needs no colormap of its own\n"
                               "nimbral: -visual ignored: the visual is chosen to suit OpenGL");
    EXPECT_EQ(requestFor({"-s", "--visual"}).endNote,
              "nimbral: --visual ignored: the visual is chosen to suit OpenGL");
    EXPECT_EQ(requestFor({"-s", "--fps"}, nullptr, kWindows).endNote, "");
}

// The daemon hands a user's line on in the order it was written: options
// before the switch decide the start as after it, options alone run the
// window, and anything else first still ends the start.
TEST(StartRequest, OptionsInAnyOrder)
{
    const struct {
        std::vector<std::string> arguments;
        const char* windowVariable;
        RunMode mode;
        Drawn drawn;
        long delay;
        bool frameRate;
    } cases[] = {
        {{"--fps", "-root"}, nullptr, RunMode::kHostWindow, kRoot, -1, true},
        {{"-root", "--fps"}, nullptr, RunMode::kHostWindow, kRoot, -1, true},
        {{"--delay", "20000", "--root"}, nullptr, RunMode::kHostWindow, kRoot, 20000, false},
        {{"-display", ":0", "-root"}, nullptr, RunMode::kHostWindow, kRoot, -1, false},
        {{"--window-id", "0x42", "-s"}, nullptr, RunMode::kHostWindow, {0x42u}, -1, false},
        {{"--window-id=0x42", "--fps", "-s"}, nullptr, RunMode::kHostWindow, {0x42u}, -1, true},
        {{"-visual", "best", "--no-fps", "-s"}, "0x43", RunMode::kHostWindow, {0x43u}, -1, false},
        {{"--fps", "-s"}, nullptr, RunMode::kScreenSaver, kNoWindow, -1, true},
        {{"--fps", "--no-fps", "-s", "-fps"}, nullptr, RunMode::kScreenSaver, kNoWindow, -1, true},
        {{"-fps", "-s", "-no-fps"}, nullptr, RunMode::kScreenSaver, kNoWindow, -1, false},
        {{"--fps", "-c"}, nullptr, RunMode::kShowAbout, kNoWindow, -1, true},
        {{"-c", "--root"}, nullptr, RunMode::kShowAbout, kNoWindow, -1, false},
        {{"--delay", "5", "--help"}, nullptr, RunMode::kShowUsage, kNoWindow, -1, false},
        // Options alone: the window, unless they or the variable name a host's.
        {{"--fps"}, nullptr, RunMode::kWindowed, kNoWindow, -1, true},
        {{"--fps", "--delay", "0"}, nullptr, RunMode::kWindowed, kNoWindow, 0, true},
        {{"--fps"}, "0x44", RunMode::kHostWindow, {0x44u}, -1, true},
        {{"--fps"}, "", RunMode::kWindowed, kNoWindow, -1, true},
        {{"-window-id", "0x45"}, nullptr, RunMode::kHostWindow, {0x45u}, -1, false},
        {{}, "0x44", RunMode::kWindowed, kNoWindow, -1, false},
        // An option's value is never the switch, nor an option of its own.
        {{"--delay", "-s"}, nullptr, RunMode::kRefused, kNoWindow, -1, false},
        {{"--visual", "-s"}, nullptr, RunMode::kWindowed, kNoWindow, -1, false},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments)
            line += argument + " ";
        SCOPED_TRACE(line + (c.windowVariable != nullptr ? std::string("window ") + c.windowVariable : ""));
        const StartRequest request = requestFor(c.arguments, c.windowVariable);
        EXPECT_EQ(request.mode, c.mode);
        if (c.mode == RunMode::kRefused)
            continue;
        EXPECT_EQ(request.mode == RunMode::kHostWindow ? drawnBy(request) : kNoWindow, c.drawn);
        EXPECT_EQ(request.delay, c.delay);
        EXPECT_EQ(request.showFrameRate, c.frameRate);
    }
    // A first argument that is neither a switch nor an option keeps its
    // silent end, and so does one after the options.
    const struct {
        std::vector<std::string> arguments;
        std::string shown;
    } ending[] = {
        {{"foo", "--fps", "-root"}, "\"foo\""},
        {{"--fps", "foo", "-root"}, "\"foo\""},
        {{"--delay", "5", "/p", "1234"}, "\"/p\""},
        {{"--fps", "-x"}, "\"-x\""},
    };
    for (const auto& c : ending) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const StartRequest request = requestFor(c.arguments);
        EXPECT_EQ(request.mode, RunMode::kEndSilently);
        EXPECT_TRUE(request.takesLock);
        EXPECT_EQ(request.endNote, "nimbral: nothing to run for " + c.shown + "; see nimbral --help");
    }
    // Windows reads its switch from the first argument alone.
    EXPECT_EQ(requestFor({"--fps", "/s"}, nullptr, kWindows).mode, RunMode::kEndSilently);
    EXPECT_FALSE(requestFor({"/s", "--fps"}, nullptr, kWindows).showFrameRate);
}

// Every value is checked, the first bad one refuses the start, and of good ones
// the last given wins.
TEST(StartRequest, EveryValueCheckedTheLastWins)
{
    const struct {
        std::vector<std::string> arguments;
        const char* windowVariable;
        std::uint32_t window;  // 0: no host's window
        long delay;
        std::string refusal;  // the refused start's line, or empty
    } cases[] = {
        {{"-s", "--delay", "500000", "--delay", "0"}, nullptr, 0, 0, ""},
        {{"-s", "--delay=5", "-delay", "7", "-delay=9"}, nullptr, 0, 9, ""},
        {{"-s", "--window-id", "0x10", "--window-id=0x20", "-window-id", "48"}, nullptr, 48, -1, ""},
        {{"-s", "--window-id", "0x10"}, "junk", 0x10, -1, ""},  // the option wins, unread
        {{"-s", "--window-id", "0xffffffff"}, nullptr, 0xffffffffu, -1, ""},
        {{"-s", "--delay", "0", "--delay", "bad"},
         nullptr,
         0,
         -1,
         "nimbral: --delay \"bad\": not a number of microseconds"},
        {{"-s", "--delay", "bad", "--delay", "0"},
         nullptr,
         0,
         -1,
         "nimbral: --delay \"bad\": not a number of microseconds"},
        {{"-s", "--delay=0", "--window-id", "0x10", "-delay="},
         nullptr,
         0,
         -1,
         "nimbral: -delay \"\": not a number of microseconds"},
        {{"-s", "--window-id=0x10", "-window-id", "zz"},
         nullptr,
         0,
         -1,
         "nimbral: -window-id \"zz\": not a window number"},
        {{"-s", "--delay", "x", "--window-id", "0"},
         nullptr,
         0,
         -1,
         "nimbral: --delay \"x\": not a number of microseconds"},  // the first in the line
        {{"-s", "--delay", "5"}, "zz", 0, -1, "nimbral: XSCREENSAVER_WINDOW \"zz\": not a window number"},
        // A value is never read as an option of its own.
        {{"-s", "--window-id", "--delay", "5"},
         nullptr,
         0,
         -1,
         "nimbral: --window-id \"--delay\": not a window number"},
        {{"-s", "--window-id", "0x10", "--delay"},
         nullptr,
         0,
         -1,
         "nimbral: --delay: no number of microseconds follows"},
        // A long value is cut, and says so.
        {{"-s", "--window-id", std::string(100000, '1')},
         nullptr,
         0,
         -1,
         "nimbral: --window-id \"" + std::string(48, '1') +
             "\"... (100000 bytes): too large for a window number"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments)
            line += argument.substr(0, 12) + " ";
        SCOPED_TRACE(line);
        const StartRequest request = requestFor(c.arguments, c.windowVariable);
        if (!c.refusal.empty()) {
            EXPECT_EQ(request.mode, RunMode::kRefused);
            EXPECT_EQ(refusalMessage(request.refusal), c.refusal);
            continue;
        }
        EXPECT_EQ(request.mode, c.window != 0 ? RunMode::kHostWindow : RunMode::kScreenSaver);
        EXPECT_EQ(drawnBy(request), c.window != 0 ? Drawn{c.window} : kNoWindow);
        EXPECT_EQ(request.delay, c.delay);
    }
}

TEST(StartRequest, AnUnreachableDisplayIsNamed)
{
    StartRequest request = requestFor({"-s", "--window-id", "0x1234"});
    noteOpeningProblem(request.window, HostWindowOpening::kNoDisplay, ":68");
    EXPECT_EQ(refusalMessage(request.window),
              "nimbral: --window-id \"0x1234\": cannot open the display \":68\"");
    noteOpeningProblem(request.window, HostWindowOpening::kNoDisplay, "");
    EXPECT_EQ(refusalMessage(request.window),
              "nimbral: --window-id \"0x1234\": no display to draw on: DISPLAY is not set");
}

// A host's window that cannot be opened refuses the start by the option that
// named it; -root names no window, so its line names the option alone.
TEST(StartRequest, AnUnopenedHostWindowIsRefusedByItsOption)
{
    const struct {
        std::vector<std::string> arguments;
        HostWindowOpening opening;
        std::string message;
    } cases[] = {
        {{"-root"}, HostWindowOpening::kNoSuchWindow, "nimbral: -root: no such window"},
        {{"-s", "--root", "-display", ":5"},
         HostWindowOpening::kNoDisplay,
         "nimbral: --root: cannot open the display \":5\""},
        {{"-root", "--window-id", "0x42"},
         HostWindowOpening::kInputOnly,
         "nimbral: --window-id \"0x42\": an InputOnly window cannot show a picture"},
        {{"-s", "--window-id", "0x42"},
         HostWindowOpening::kNoGlContext,
         "nimbral: --window-id \"0x42\": no OpenGL context from the display \":5\" (an X server started "
         "without "
         "+iglx gives no indirect one)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(refusalMessage(openingRefusal(requestFor(c.arguments), c.opening, ":5")), c.message);
    }
}

// Windows draws into the settings' window alone: the X hosts' values after
// the switch are never read there.
TEST(StartRequest, WindowsReadsNoHostsValues)
{
    const StartRequest request = requestFor({"/s", "--window-id", "0x42", "--delay", "zz"}, "0x43", kWindows);
    EXPECT_EQ(request.mode, RunMode::kScreenSaver);
    EXPECT_FALSE(request.window.given);
    EXPECT_EQ(request.delay, -1);
    // GLUT gets the line as it was.
    const std::vector<std::string> glut = {"nimbral", "/s", "--display=:1", "-display"};
    EXPECT_EQ(requestFor({"/s", "--display=:1", "-display"}, nullptr, kWindows).glutArguments, glut);
}
