// The seeding's knob for tests, benchmarks and tools; the program never links it.
#pragma once

// Puts the generator back to its start state, so that the next seeding gives
// the first layout of every run.
void resetRandomGenerator();
