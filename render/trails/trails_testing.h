// The knobs of tests and benchmarks on the trails: which fade and keeping
// frames use, what the driver's probe found, and the tiles' memory. The
// shipped program never links them (the nimbral_trails_testing library).
#pragma once

#include <optional>
#include <vector>

#include "render/driver_function.h"
#include "render/frame_view.h"
#include "render/trails/trail_types.h"

// Takes effect at the next onReshape (the probe, if it has not run yet, checks
// points of this tile size).
void useTrailOptions(const TrailOptions& options);
// As last chosen.
const TrailOptions& trailOptions();

// None until the probe has run.
const std::optional<DriverFindings>& driverFindings();
// As if the probe had never run: the next onReshape with room for it probes again.
void forgetDriverFindings();
// How the probe fetches the driver's functions from its next run on;
// driverFunction is the program's lookup. Returns the lookup it replaces (for
// SeamGuard, tests/support/seam_guard.h).
DriverFunctionLookup useDriverFunctionLookup(DriverFunctionLookup lookUp);

// As if nothing had been drawn into this tile since the reshape (rows counted
// from the bottom one); a tile outside the grid is ignored.
void forgetTileDrawing(int column, int row);

// The fade stage of the reference frame (render/frame_testing.h): over the
// whole window, every pixel's depth cleared, and always black over the image,
// whatever blend the probe found.
void fadeTrailsOverWholeWindow(const FrameView& frame);

// The rectangles the next frame's tiled fade covers, as the fade collects them
// (four corners each, counter-clockwise from the bottom left); meaningful only
// while frames fade tiles.
void collectTrailFadeRectangles(std::vector<int>& corners);
// These rectangles faded once as a frame of `frame` fades, with the blend the
// probe found (black over the image until it has run).
void fadeTrailRectangles(const FrameView& frame, const std::vector<int>& corners);
