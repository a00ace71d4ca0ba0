// The run mode of an argument-driven start, chosen by the second character of
// the first argument, as the system's screen-saver switches (/s, /c, /p) have it,
// and the shell's "/S". Every other upper-case letter ends silently.
#pragma once

enum class RunMode {
    kScreenSaver,     // second character 's' or 'S'
    kShowAbout,       // second character 'c'
    kEndSilently,     // anything else, including arguments too short to have one
};

RunMode runModeFor(const char* firstArgument);
