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
