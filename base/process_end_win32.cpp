#include <windows.h>

#include <cstdlib>

#include "base/process_end.h"

void endProgram(int status, ProgramEnd how)
{
    if (how == ProgramEnd::kOrderly)
        std::exit(status);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));  // only should the above be refused
}
