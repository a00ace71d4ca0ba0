// The library of the late-loading check, for the Wine tests only: it records
// the bits of the arguments its function got. Its start-up leaves other values
// in the float registers, as any library's start-up may: a late-loaded call
// that does not keep its arguments across the loading then gets those values
// on every run, not only when the loader happens to use the registers.
#define ARGUMENT_RECORD_DLL
#include "argument_record.h"

#include <windows.h>

namespace {

RecordedArguments last{};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        asm volatile("pcmpeqd %%xmm0, %%xmm0\n\t"
                     "pcmpeqd %%xmm1, %%xmm1\n\t"
                     "pcmpeqd %%xmm2, %%xmm2\n\t"
                     "pcmpeqd %%xmm3, %%xmm3\n\t"
                     "pcmpeqd %%xmm4, %%xmm4\n\t"
                     "pcmpeqd %%xmm5, %%xmm5" ::
                         : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5");
    return TRUE;
}

void recordArguments(float first, double second, float third, double fourth, float fifth, double sixth)
{
    last = recordOf(first, second, third, fourth, fifth, sixth);
}

const RecordedArguments* recordedArguments()
{
    return &last;
}
