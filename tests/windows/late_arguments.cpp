// The late-loading check, for the Wine tests only: ArgumentRecord.dll, put in
// the system folder, late-loaded as the program loads its libraries (the
// search kept to the system folder first, the import library made by
// cmake/delay-load.cmake, the program's own __delayLoadHelper2),
// is called three times: by the import's first call, which loads the library,
// through the import's address taken before it was resolved, which goes
// through the loading trampoline once more (as a compiler that keeps that
// address in a register calls it), and by the import once resolved. Prints a
// line for each call and ends with the number of calls that got any argument
// other than it was called with, bit for bit.
#include "argument_record.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The glClearColor whose red arrived as 0, a float and a double that need every
// bit, a negative zero, a subnormal and a NaN with a payload.
struct Arguments {
    float first;
    double second;
    float third;
    double fourth;
    float fifth;
    double sixth;
};

const Arguments kCalls[] = {
    {40 / 255.0f, 3.141592653589793, -0.0f, 1e-310, 0.157f, -2.5},
    {std::numeric_limits<float>::denorm_min(), -1.0 / 3.0, 1e30f, std::nan("0x5a5a5"), -7.75f, 6.02214076e23},
    {1.0f, 2.0, 3.0f, 4.0, 5.0f, 6.0},
};

// Says which arguments the call got wrong, if any; true when it got them all.
bool gotAsMade(const char* call, const Arguments& made)
{
    const RecordedArguments& got = *recordedArguments();
    const RecordedArguments want =
        recordOf(made.first, made.second, made.third, made.fourth, made.fifth, made.sixth);
    const unsigned long long expected[] = {want.first,  want.second, want.third,
                                           want.fourth, want.fifth,  want.sixth};
    const unsigned long long arrived[] = {got.first, got.second, got.third, got.fourth, got.fifth, got.sixth};
    bool asMade = true;
    for (int i = 0; i < 6; ++i) {
        if (arrived[i] != expected[i]) {
            std::printf("%s: argument %d arrived as 0x%llx, made as 0x%llx\n", call, i + 1, arrived[i],
                        expected[i]);
            asMade = false;
        }
    }
    if (asMade)
        std::printf("%s: every argument as made\n", call);
    return asMade;
}

}  // namespace

int main()
{
    // As the program's first step does: libraries come from the system folder alone.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The import's address before its first call: the loading trampoline's.
    void (*volatile beforeLoading)(float, double, float, double, float, double) = recordArguments;
    int wrong = 0;
    const Arguments& first = kCalls[0];
    recordArguments(first.first, first.second, first.third, first.fourth, first.fifth, first.sixth);
    wrong += !gotAsMade("first call", first);
    const Arguments& again = kCalls[1];
    beforeLoading(again.first, again.second, again.third, again.fourth, again.fifth, again.sixth);
    wrong += !gotAsMade("call through the trampoline again", again);
    const Arguments& resolved = kCalls[2];
    recordArguments(resolved.first, resolved.second, resolved.third, resolved.fourth, resolved.fifth,
                    resolved.sixth);
    wrong += !gotAsMade("call once resolved", resolved);
    std::fflush(stdout);
    return wrong;
}
