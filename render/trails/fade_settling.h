// How many fades it takes a pixel to reach a value the fade leaves alone, told
// from what the driver did to a ramp of every value, faded again and again.
// Drivers round the blend differently (to nearest, towards zero, dithered), so
// this is measured on the real context, never assumed.
#pragma once

#include <optional>
#include <vector>

// At least this many fades must follow the last change of any sample, showing
// that settled values stay put.
constexpr int kFadesSeenSettled = 2;

// `readings[n]` holds every sample after n fades (readings[0] is the ramp as
// written), `channels` values a pixel, channel by channel. The result is the
// number of fades after which no sample changed any more; none when a sample
// never settled within the readings, or when the fade is not one fixed function
// of the channel's value (the same value became different values), since then
// no count of fades can be trusted for pixels the ramp did not hold.
std::optional<int> fadesUntilSettled(const std::vector<std::vector<unsigned char>>& readings, int channels);

// Whether `faded` is what a fade that keeps `keptShare` of a channel's value
// can make of `value`, whichever way the driver rounds.
bool fadedByShare(int value, int faded, double keptShare);
// Whether every sample of every reading is the one before it faded so. A fade
// that is not (blending off, other blend factors, a texture or fog in the way)
// is not the frames' fade, and what it settles to tells nothing about them.
bool everyFadeKeepsShare(const std::vector<std::vector<unsigned char>>& readings, double keptShare);
