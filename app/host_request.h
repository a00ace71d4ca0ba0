// Which window a screen-saver start is asked to draw into: a host (a screen-saver
// daemon, or its settings preview) names it after --window-id or -window-id
// among the arguments (as the next argument, or joined on with "="), or else in
// XSCREENSAVER_WINDOW.
#pragma once

#include <cstdint>
#include <string>

struct HostRequest {
    bool given = false;            // some source names a window
    std::string source;            // the option, or the environment variable
    std::string value;             // the value as it was given
    bool missingValue = false;     // the option ends the command line
    std::uint32_t window = 0;      // the window, when the value is usable
    const char* problem = nullptr; // what is wrong with the value, or nullptr
    long delay = -1;               // microseconds between frames; -1: a 60 Hz display's pace
};

constexpr char kHostWindowVariable[] = "XSCREENSAVER_WINDOW";

// `environmentValue` is XSCREENSAVER_WINDOW's value, or nullptr when unset; an
// empty value counts as unset. The option, when present, wins over it.
HostRequest hostRequestFor(int argc, char** argv, const char* environmentValue);

// The pause between frames that a host asks for as the daemon's savers take it:
// --delay or -delay, then the value or "=value", anywhere after the switch. Its
// source, value and problem as for a window; `delay` in microseconds.
HostRequest delayRequestFor(int argc, char** argv);

// One line for standard error: the source, the value (quoted, with line ends,
// control characters and other bytes outside printable ASCII escaped) and what
// is wrong with it.
std::string hostRequestMessage(const HostRequest& request, const char* problem);
