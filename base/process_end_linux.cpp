/*
 * Ends the process: _exit skips stdio flushing and exit handlers, std::exit does both.
 */
#include <unistd.h>

#include <cstdlib>

#include "base/process_end.h"

void endProgram(int status, ProgramEnd how)
{
    if (how == ProgramEnd::kAtOnce)
        _exit(status);
    std::exit(status);
}
