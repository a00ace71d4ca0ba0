// Stands in for render/trails/fade_settling.cpp in a test build of the Windows program:
// every driver is taken to settle a pixel after a single fade, and every fade to
// be the frames' fade. That is the fault that once left old trails unfaded in
// screen-saver mode; the Wine tests run this build to show that their picture
// check sees it. Linked before the render library, so that the library's own
// definitions are never pulled in.
#include "render/trails/fade_settling.h"

std::optional<int> fadesUntilSettled(const std::vector<std::vector<unsigned char>>& /*readings*/,
                                     int /*channels*/)
{
    return 1;
}

bool fadedByShare(int /*value*/, int /*faded*/, double /*keptShare*/)
{
    return true;
}

bool everyFadeKeepsShare(const std::vector<std::vector<unsigned char>>& /*readings*/, double /*keptShare*/)
{
    return true;
}
