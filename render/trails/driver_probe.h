// The one probe of the driver that the trails rest on: how its swaps treat the
// back buffer, how many fades settle a pixel, which way of fading gives the
// frames' bytes at the least cost, and whether a tile may be faded as one
// point. Each check draws into the back buffer's lower-left corner and reads it
// back, bracketed by render/trails/driver_check.h: it sees the state the frames
// draw with, whatever its caller left set, and leaves that state as it found
// it.
#pragma once

#include <vector>

#include "render/driver_function.h"
#include "render/frame_view.h"
#include "render/trails/trail_types.h"

// The corner every check fits in with tiles of this size: four tiles wide and
// three high for the point check, and at least the ramp of the settling count.
int probeWidth(int tileSize);
int probeHeight(int tileSize);

// All the checks in the window and with the fog of `frame`, points checked for
// tiles of `tileSize` pixels and the driver's functions fetched with `lookUp`
// (driverFunction in the program).
// Disturbs the back buffer's corner and one pixel of the front buffer, which
// the caller then clears.
DriverFindings probeDriver(const FrameView& frame, int tileSize,
                           DriverFunctionLookup lookUp = driverFunction);

// Two of the probe's own steps, which tests also check apart from it.
// The ramp the settling count fades: every value of every channel in each group
// of four rows, at other places in each group, so that a result that depends on
// where the pixel lies (dithering) shows. Faded `fades` times in the fade state
// of `way`, read back after each fade (readings[0] as written).
std::vector<std::vector<unsigned char>> readFadedRamp(const FrameView& frame, int fades,
                                                      const FadeWay& way = FadeWay{});

// The first of `candidates` whose fades of the ramp give the bytes of black over
// the image, after every one of as many fades as bring 255 to where it stays;
// black over the image where none does.
FadeWay cheapestFadeWay(const FrameView& frame, const std::vector<FadeWay>& candidates);
