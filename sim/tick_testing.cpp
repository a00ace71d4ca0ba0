/*
 * Turns tick paths into text, and swaps the entry held in sharedTick while handing back the old
 * one for later restoring.
 */
#include "sim/tick_testing.h"

const char* tickPathName(TickPath path)
{
    switch (path) {
    case TickPath::kPlain:
        return "plain";
    case TickPath::kSse2:
        return "sse2";
    case TickPath::kAvx2:
        return "avx2";
    case TickPath::kAvx512:
        return "avx512";
    }
    return "?";
}

TickEntry useSharedTickEntry(TickEntry entry)
{
    const TickEntry replaced = sharedTick.entry;
    sharedTick.entry = entry;
    return replaced;
}
