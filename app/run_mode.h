// The run mode of a start, decided here alone: what the first argument asks
// for by the platform's conventions (switchedModeFor), then what the values
// after a screen-saver switch make of it (runModeFor), whether a screen-saver
// start covers the screen (coversScreenFor), and whether it is the installer's
// own elevated start (installerStartFor). startRequestFor (app/start_request.h)
// reads the command line into all four.
#pragma once

#include <string>
#include <vector>

#include "app/platform.h"
#include "install/installer.h"

enum class RunMode {
    kWindowed,     // no argument beyond the program's own name
    kScreenSaver,  // the screen-saver switch: a window of our own
    kHostWindow,   // the screen-saver switch with a host's window to draw into
    kShowAbout,    // the configuration switch: the about box, then the end
    kEndSilently,  // any other switch, including arguments too short to have one
    kRefused,      // a window, delay or display value that cannot be used
    kShowUsage,    // --help or -h, where Unix options count: the usage on standard output
    kShowVersion,  // --version, likewise: the name and version
    kPreview,      // Windows' preview switch: drawn into the settings' window it names
};

// A switch chooses by the second character of the first argument, as the
// system's screen-saver switches (/s, /c, /p) have it, and the shell's "/S":
// kScreenSaver for 's' or 'S', kShowAbout for 'c', and kEndSilently for
// anything else, every other upper-case letter too.
RunMode runModeFor(const char* firstArgument);

// The classic hacks' -root in both the forms hosts pass it: users write it
// with one dash, and the daemon hands it over with two.
bool isRootOption(const char* argument);

// What the first argument asks for (nullptr: there is none, kWindowed). Where
// Unix options count, --help or -h asks for the usage, --version for the
// version, and -root or --root for a screen-saver start on the root window;
// where Windows' switches count, a second character 'p' is the settings'
// preview. Then the switch as runModeFor(firstArgument) reads it. Starts that
// draw into a host's window (the root, the preview) only where the platform
// draws into one at all (`hostWindowsSupported`).
RunMode switchedModeFor(const char* firstArgument, CommandLineConventions conventions,
                        bool hostWindowsSupported);

// The start's mode: a start that opens a window or a box (a screen saver, the
// window, the about box) with a value that cannot be used is refused, and a
// screen-saver start that names a host's window (or the root) draws into it;
// every other start keeps the mode of its switch.
RunMode runModeFor(RunMode switched, bool hostNamed, bool valueRefused);

// Whether a start covers the screen: a screen-saver start with an argument
// left once GLUT has taken its own out of `glutArguments` (the program's name
// first), as GLUT's initialisation takes them: -display and -geometry with the
// value after them, -direct, -indirect, -iconic, -gldebug and -sync alone. One
// whose only argument GLUT takes (nimbral -sync) opens the ordinary window.
bool coversScreenFor(RunMode mode, const std::vector<std::string>& glutArguments);

// The installer's part in a start: the copies alone when the process's first
// argument, as the system passed it and before any option is read, is exactly
// kInstallOnlySwitch (install/installer.h); the check and its question for any
// other (nullptr: there is none). The mode goes by the switch as for any other
// start.
InstallerStart installerStartFor(const char* firstArgument);
