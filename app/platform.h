// The operating-system calls of start-up, one implementation per platform.
#pragma once

#include <cstdint>

enum class InstanceLock {
    kAcquired,     // this process now holds the lock until it ends
    kAlreadyHeld,  // another process holds it
    kUnavailable,  // no lock could be made; start-up goes on without one
};

// The name of the per-user single-instance lock: a named mutex on Windows, a
// lock file on Linux.
constexpr char kInstanceMutexName[] = "Nimbral ScreenSaver";

// Creates or opens the per-user single-instance lock of the given name. The
// system releases it when the process ends, however it ends.
InstanceLock acquireInstanceLock(const char* name);

// How the system's users write a command line: Windows' screen-saver switches
// alone, or also what Unix programs answer (--help, --version, the classic
// screen-saver hacks' -root), with a word on standard error for an argument
// that makes a start end at once.
enum class CommandLineConventions {
    kWindowsSwitches,
    kUnixOptions,
};
CommandLineConventions commandLineConventions();

// Once a window of the program's own has its display open (GLUT's, by
// `displayName` as GLUT was given it, or nullptr for the usual one): where that
// is an X server, every way it fails the window (the connection lost, a
// request refused, a GL context it cannot give, an error of GLUT's) ends the
// process with one line on standard error that names the display, and status
// 1. Elsewhere nothing changes.
void reportDisplayErrorsInOneLine(const char* displayName);

// Where a window of our own goes to an X server: nullptr when the display
// (`displayName`, or the usual one for nullptr) can be opened, else the name
// that was tried, "" for none (DISPLAY unset). Elsewhere always nullptr.
const char* unreachableDisplay(const char* displayName);

// A modal box with an information icon and one OK button, on the display named
// where the platform has displays (nullptr for the usual one); returns when
// dismissed.
void showInformationBox(const char* caption, const char* text, const char* displayName);

// A top-level window, or 0 when none was found.
using WindowHandle = std::uintptr_t;

// Among the top-level windows with this title, the one this process created;
// windows of other processes (a windowed Nimbral has the same title) never.
WindowHandle findOwnTopLevelWindow(const char* title);
// Tells the desktop whose window it is: class, process, machine and icon, so
// that it can be matched to the menu entry. Where the system reads these from
// the executable itself, nothing changes.
void describeTopLevelWindow(WindowHandle window);
// Removes the window's frame, title bar and every other decoration.
void stripWindowFrame(WindowHandle window);
// Moves the window to the screen's origin with the given size, above other windows.
void placeWindowOnTop(WindowHandle window, int width, int height);
// Gives the window the keyboard once it shows, and keeps the keys coming to it
// while it stands on top, whatever window opens beneath it; without a grab, so
// that a screen locker can always take the keyboard.
void keepKeyboard(WindowHandle window);
// Covers every monitor that the window does not reach with a black, borderless
// window of its own, on top, the pointer hidden over it, so that the desktop
// shows nowhere while the screen saver runs. A key pressed over one of them acts
// as in the window itself, and a click on one leaves the keyboard where it was.
// Where the window already covers every monitor, nothing is made. When the
// monitors change while it runs, the covers follow: new monitors get one, and
// those of monitors gone or moved are removed (app/cover_plan.h).
void coverOtherMonitors(WindowHandle window);

// Asks the driver to pace buffer swaps to the display's refresh (interval 1),
// for the current GL context; where the platform offers no way, nothing changes.
// True when the driver took the request (which says nothing of whether its
// swaps then keep to it).
bool requestSwapInterval(int interval);

// The pixels of the default screen, read before GLUT or any GL call starts (GL
// drivers read their settings when their first connection is made); 0 when no
// display can be opened.
long screenPixelCount();
// The processors this process may run on (its affinity); 0 when not known.
int usableProcessorCount();
// Sets an environment variable of this process, where the libraries it loads
// read it.
void setEnvironmentVariable(const char* name, const char* value);

// The refresh rate, in Hz, of the monitor that the current GL context's window
// shows on (most of it, or its middle); 0 where the system reports none.
double displayRefreshRate();
