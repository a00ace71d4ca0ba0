// The state of the seeding's generator, which only the seeding and the tests'
// reset (sim/particles_testing.h) reach.
#pragma once

#include <cstdint>

// The state an unseeded rand() of the classic C run-time starts from.
constexpr std::uint32_t kRandomGeneratorStart = 1;
extern std::uint32_t randomGeneratorState;
