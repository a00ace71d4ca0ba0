/*
 * Rewinds the seeding's generator; particles already placed stay where they are.
 */
#include "sim/particles_testing.h"

#include "sim/random_state.h"

void resetRandomGenerator()
{
    randomGeneratorState = kRandomGeneratorStart;
}
