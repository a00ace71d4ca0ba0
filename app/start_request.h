// What a start asks for, read once from the command line and the environment:
// the run mode, whether the per-user lock is taken, the host's window and pace,
// and what GLUT is given and leaves. Start-up reads this value and nothing else
// of the outside, and every start refused for a bad value is refused here, with
// one line on standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/host_window.h"
#include "app/platform.h"
#include "app/run_mode.h"

// A value handed in from outside, as a message shows it.
struct GivenValue {
    bool given = false;             // the option, or the variable, is there
    std::string source;             // the option as written, or the variable's name
    std::string text;               // the value as it was given
    bool missing = false;           // no value to show: the option ends the command line, or takes none
    const char* problem = nullptr;  // what is wrong with it, or nullptr
    std::string display;            // the display the problem names, if any
    const char* hint = nullptr;     // what to do about it, after the display, or nullptr
};

struct StartRequest {
    RunMode mode = RunMode::kWindowed;
    // Argument-driven starts of our own take the per-user lock; a host decides
    // how many of us run (one per monitor, and a preview), so its starts do not.
    bool takesLock = false;

    GivenValue window;  // --window-id, -window-id or XSCREENSAVER_WINDOW
    // The window named, once the value is usable (the preview's too); none when
    // no usable window is named, -root's start included.
    std::optional<std::uint32_t> hostWindow;
    bool onRootWindow = false;   // a host's start (kHostWindow) on the root: -root, and no window named
    GivenValue root;             // -root or --root as written (no value), first or after the switch
    GivenValue displayValue;     // --display or -display, the last usable one; DISPLAY without
    GivenValue badDisplay;       // the first display value that cannot be used
    GivenValue delayValue;       // --delay or -delay
    long delay = -1;             // least microseconds between frames' starts; -1: none given
    bool showFrameRate = false;  // --fps, the daemon's "Show frame rate"; --no-fps turns it off
    GivenValue refusal;          // what refuses a kRefused start: the first bad value
    // Where Unix options count, what standard error is told before the start
    // goes on: the line that says why a kEndSilently start ends (it still ends
    // with status 0), or one line for each standard option of the classic
    // hacks that is ignored; lines apart by "\n", empty for none.
    std::string endNote;

    // The arguments GLUT is given, the program's name first; it takes its own
    // options out of them. Where the X hosts' options are read, a display named
    // in any form is handed over as the one form GLUT reads, -display NAME;
    // elsewhere the line goes as it is.
    std::vector<std::string> glutArguments;
    // Whether the start covers the screen (coversScreenFor in app/run_mode.h):
    // a screen-saver start with an argument that GLUT leaves. One whose only
    // argument GLUT takes as its own (nimbral -sync) opens the ordinary window.
    bool coversScreen = false;
    // The installer's part (installerStartFor in app/run_mode.h): the copies
    // alone in its own elevated start, else the check.
    InstallerStart installerStart = InstallerStart::kAsked;
};

constexpr char kHostWindowVariable[] = "XSCREENSAVER_WINDOW";

// The whole start request, its run mode decided once (app/run_mode.h): the
// switch, by the second character of the first argument as the system's
// screen-saver switches (/s, /c, /p) have it, and by `conventions`. Where Unix
// options count and hosts' windows are drawn into (`hostWindowsSupported`),
// the options may also come before the switch, as daemons pass a user's line
// on: the switch is then the first argument that is no option read or ignored
// here (nor such an option's value), or -root; options alone run the window
// of our own, unless they (or XSCREENSAVER_WINDOW) name a host's window or the
// root, which asks for a screen-saver start. There, in a screen-saver start,
// the window and the about box, the options are read wherever they stand:
// hosts name their window after --window-id or -window-id (as the next
// argument, or joined on with "="), or else in XSCREENSAVER_WINDOW; the least
// time between frames' starts after --delay or -delay, the display after --display or
// -display, in the same ways; --fps and --no-fps show the frame rate or not.
// Every value given is checked, the first bad one refuses the start (a bad
// display after any other), and of good ones the last wins. `windowVariable`
// is XSCREENSAVER_WINDOW's value, or nullptr when unset; an empty value counts
// as unset, and the option wins over it. Where Unix options count, a switch
// --help or -h asks for the usage, --version for the version, and -root or
// --root (also after the switch) for the root window as the host's (a window
// named as above wins over it). The classic hacks' --install, --noinstall and
// --visual VALUE are ignored in either form, with a note. Where Windows'
// switches count, only the first argument is read; a second character p is the
// settings' preview, of the window named "/p <handle>" or "/p:<handle>" (in
// decimal, as the system passes it) in hostWindow, none when the handle is
// missing or not a usable number; it takes no lock. Reads nothing else.
StartRequest startRequestFor(int argc, char** argv, const char* windowVariable, bool hostWindowsSupported,
                             CommandLineConventions conventions);

// What a host's start whose window could not be opened is refused for: the
// window named (or -root, as the option alone) with the reason, as
// noteOpeningProblem gives it.
GivenValue openingRefusal(const StartRequest& request, HostWindowOpening opening, const char* displayName);

// What is wrong with a host's window that could not be opened.
const char* openingProblem(HostWindowOpening opening);

// Refuses `value` with the reason its window could not be opened; a display
// that cannot be reached, or gives no GL context, is named (`displayName`,
// empty when none is).
void noteOpeningProblem(GivenValue& value, HostWindowOpening opening, const char* displayName);

// The one line for a window or box of our own whose display cannot be opened:
// the display named, or that DISPLAY is not set (an empty name).
std::string unreachableDisplayMessage(const char* displayName);

// The one line for standard error: the source, the value (in double quotes,
// with line ends, control characters and other bytes outside printable ASCII
// escaped, and cut after kLongestShownValue bytes with "..." and its length
// after the quotes) and what is wrong with it, then the display it names and
// the hint, in parentheses.
std::string refusalMessage(const GivenValue& value);
constexpr std::size_t kLongestShownValue = 48;

// Prints refusalMessage(value) and ends the process with status 1.
[[noreturn]] void refuseStart(const GivenValue& value);
