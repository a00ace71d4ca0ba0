// The run mode of a start. A switch chooses it by the second character of the
// first argument, as the system's screen-saver switches (/s, /c, /p) have it,
// and the shell's "/S"; every other upper-case letter ends silently. A host's
// window, or a value that cannot be used, then makes a screen-saver start one
// of kHostWindow and kRefused; --help and --version are read there as well
// (app/start_request.h).
#pragma once

enum class RunMode {
    kWindowed,     // no argument beyond the program's own name
    kScreenSaver,  // the screen-saver switch: a window of our own
    kHostWindow,   // the screen-saver switch with a host's window to draw into
    kShowAbout,    // the configuration switch: the about box, then the end
    kEndSilently,  // any other switch, including arguments too short to have one
    kRefused,      // a window or delay value that cannot be used
    kShowUsage,    // --help or -h, where Unix options count: the usage on standard output
    kShowVersion,  // --version, likewise: the name and version
    kPreview,      // Windows' preview switch: drawn into the settings' window it names
};

// kScreenSaver for a second character 's' or 'S', kShowAbout for 'c', and
// kEndSilently for anything else.
RunMode runModeFor(const char* firstArgument);
