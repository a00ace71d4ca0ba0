/*
 * Judges a driver's fade from successive readings of the same samples, each taken one fade after
 * the one before. One check asks whether the fade acts as a fixed table from old value to new, and
 * if so counts the fades up to the last change. The other asks by arithmetic whether each step
 * kept the expected share of the value. Neither keeps anything between calls.
 */
#include "render/trails/fade_settling.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kNoValue = -1;

bool sameSizedReadings(const std::vector<std::vector<unsigned char>>& readings, int channels)
{
    if (channels <= 0 || readings.empty() || readings[0].empty() || readings[0].size() % channels != 0)
        return false;
    for (const std::vector<unsigned char>& step : readings) {
        if (step.size() != readings[0].size())
            return false;
    }
    return true;
}

// True when, channel by channel, every value always faded to one and the same value.
bool fadeIsAFunctionOfTheValue(const std::vector<std::vector<unsigned char>>& readings, int channels)
{
    std::vector<std::array<int, 256>> next(static_cast<std::size_t>(channels));
    for (std::array<int, 256>& table : next)
        table.fill(kNoValue);
    for (std::size_t step = 0; step + 1 < readings.size(); ++step) {
        for (std::size_t sample = 0; sample < readings[step].size(); ++sample) {
            // The first sighting of a value records what it became; every later one, in whichever
            // pixel or step, must agree. Channels have separate tables, since they may round
            // differently.
            int& faded = next[sample % channels][readings[step][sample]];
            const int seen = readings[step + 1][sample];
            if (faded == kNoValue)
                faded = seen;
            else if (faded != seen)
                return false;
        }
    }
    return true;
}

}  // namespace

std::optional<int> fadesUntilSettled(const std::vector<std::vector<unsigned char>>& readings, int channels)
{
    if (!sameSizedReadings(readings, channels) || !fadeIsAFunctionOfTheValue(readings, channels))
        return std::nullopt;
    int lastChange = 0;
    for (std::size_t step = 1; step < readings.size(); ++step) {
        if (readings[step] != readings[step - 1])
            lastChange = static_cast<int>(step);
    }
    const int fades = static_cast<int>(readings.size()) - 1;
    // With 65 readings there are 64 fades: a last change at fade 62 is accepted, one at fade 63
    // gives no result.
    if (fades - lastChange < kFadesSeenSettled)
        return std::nullopt;
    return lastChange;
}

bool fadedByShare(int value, int faded, double keptShare)
{
    // Drivers round down, up or to nearest, some after a blend a hair off the
    // exact value: one step either side of it, never more.
    constexpr double kOneStep = 1.0 + 1e-6;
    // With a share of 0.9, a value of 100 may become 89, 90 or 91.
    return std::fabs(static_cast<double>(faded) - keptShare * static_cast<double>(value)) <= kOneStep;
}

bool everyFadeKeepsShare(const std::vector<std::vector<unsigned char>>& readings, double keptShare)
{
    for (std::size_t step = 0; step + 1 < readings.size(); ++step) {
        if (readings[step + 1].size() != readings[step].size())
            return false;
        for (std::size_t sample = 0; sample < readings[step].size(); ++sample) {
            if (!fadedByShare(readings[step][sample], readings[step + 1][sample], keptShare))
                return false;
        }
    }
    // No readings prove nothing and fail; a single one passes, having no step to check.
    return !readings.empty();
}
