// Which black covers the screen saver needs beside its own window, worked out
// from the monitors as the system lists them: plain bookkeeping, the same on
// every platform, so that a change of monitors while it runs is followed by
// changing only what changed.
#pragma once

#include <cstddef>
#include <vector>

// A rectangle on the virtual screen, right and bottom exclusive. Monitors left
// of or above the primary have negative coordinates.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

bool operator==(const ScreenRect& one, const ScreenRect& other);

struct CoverPlan {
    std::vector<ScreenRect> make;     // new covers, one per monitor left bare
    std::vector<std::size_t> keep;    // indices of the present covers that stay as they are
    std::vector<std::size_t> remove;  // indices of the present covers whose monitor went or moved
};

// Every monitor that shares no pixel with the cloud's window gets a cover of its
// own size; a monitor that shares any is left to the window (some systems list a
// monitor that spans several others, and a cover over it would hide the cloud).
// A present cover stays where a monitor still wants one of exactly its place and
// size; every other goes. Monitors listed twice get one cover.
CoverPlan planCovers(const std::vector<ScreenRect>& monitors, const ScreenRect& cloudWindow,
                     const std::vector<ScreenRect>& presentCovers);
