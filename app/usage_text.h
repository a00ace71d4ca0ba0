// What `nimbral --help` and `nimbral --version` print on standard output.
#pragma once

#include "base/version.h"

// The adjacent literals join at compile time, so NIMBRAL_VERSION must expand to a string literal.
// The line end belongs in the text, because printAndEnd writes it with std::fputs, which adds
// none.
constexpr char kVersionText[] = "Nimbral " NIMBRAL_VERSION "\n";

// One string built from adjacent literals: each line needs its own "\n", or it runs into the next
// one. printAndEnd passes it to std::fputs as plain text, not as a format, so a percent sign would
// need no doubling. The options are written out by hand, not derived from startRequestFor, so a
// change to what that accepts has to be repeated here. The delay example is 1000000 / 16667, about
// 60 frames a second.
constexpr char kUsageText[] =
    "Usage: nimbral [SWITCH [OPTION...]]\n"
    "A cloud of attracting particles that leave fading trails.\n"
    "\n"
    "  (no argument)           run in a window\n"
    "  -s, /s                  screen saver: cover the screen until Escape\n"
    "  -s --window-id WINDOW   draw into a host's window (hexadecimal with 0x, or\n"
    "                          decimal), as screen-saver daemons and their previews ask\n"
    "  -root, --root           draw on the root window, behind every other window\n"
    "  --delay MICROSECONDS    after -s or -root: in a host's window or the root window,\n"
    "                          the least time from a frame's start to the next, 0 to\n"
    "                          10000000 (16667: 60 frames a second; 0 or none: the\n"
    "                          display's rate, which no value makes faster)\n"
    "  --display DISPLAY       the X display to draw on, in every mode\n"
    "  --fps                   the frame rate in the bottom-left corner\n"
    "  /c                      who made it, in a box\n"
    "  -h, --help              this text\n"
    "  --version               the name and version\n"
    "Only the switch's second character counts (-s, /s, /S, /screen); any other\n"
    "switch ends at once. Options may come before the switch too, and alone run\n"
    "the window; they take their value after \"=\" as well, and one dash as well\n"
    "as two; of an option given twice the last counts. The classic hacks'\n"
    "--install and --visual VISUAL are ignored, with a note.\n"
    "\n"
    "Environment: XSCREENSAVER_WINDOW names the host's window when --window-id is\n"
    "not given (also after -root); DISPLAY the X display.\n"
    "\n"
    "Keys: drag with a mouse button to turn the cloud, Space to pause, b for a\n"
    "reference cube, f for fog, r to scatter the particles afresh, Escape to end.\n"
    "\n"
    "Exit status: 0 when it ends by itself or has nothing to do; 1 for a bad value,\n"
    "a display that cannot be reached, is lost or gives no OpenGL; in a host's\n"
    "window or on the root, SIGTERM, SIGINT and SIGHUP end it by that signal.\n"
    "\n"
    "More in \"man 6 nimbral\".\n";
