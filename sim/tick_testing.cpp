#include "sim/tick_testing.h"

void useSharedTickEntry(TickEntry entry)
{
    sharedTick.entry = entry;
}
