// The run mode of an argument-driven start, chosen by the second character of
// the first argument, as the system's screen-saver switches (/s, /c, /p) have it.
#pragma once

enum class RunMode {
    kScreenSaver,     // second character 's'
    kShowAbout,       // second character 'c'
    kEndSilently,     // anything else, including arguments too short to have one
};

RunMode runModeFor(const char* firstArgument);
