#include "app/run_mode.h"

RunMode runModeFor(const char* firstArgument)
{
    // An empty argument has no second character; never read past its end.
    if (firstArgument == nullptr || firstArgument[0] == '\0')
        return RunMode::kEndSilently;
    switch (firstArgument[1]) {
    case 's':
    // The shell's own verb for a screen saver, behind double-click and "Test",
    // passes "/S" in upper case.
    case 'S':
        return RunMode::kScreenSaver;
    case 'c':
        return RunMode::kShowAbout;
    default:
        return RunMode::kEndSilently;
    }
}
