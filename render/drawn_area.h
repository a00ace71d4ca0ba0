// What the stages drawing the scene tell the trails they drew into, and where
// in the window a shape of the scene can draw: its corners through the camera
// and the projection, clipped by the near plane, widened by a margin for
// rasterisation, texture filtering and line smoothing.
#pragma once

#include <vector>

#include "render/frame_view.h"

// Window pixels from left to right and bottom to top; right and top excluded.
struct PixelBox {
    int left, bottom, right, top;
};

// Where the stages that draw the scene drew in one frame, as each reports it;
// the frame hands it to the trails once they are done, so that no stage can
// leave a trail unfaded by forgetting to tell them.
struct DrawnArea {
    std::vector<PixelBox> boxes;
    bool wholeWindow = false;
};

struct ScenePoint {
    float x, y, z;
};

// Scene to clip coordinates (projection times modelview, column-major as GL
// keeps them) and the viewport, which covers the window.
struct SceneToWindow {
    double matrix[16];
    int width, height;
};

// A filled polygon covers only the pixels whose centres it holds, so a pixel
// beyond its bounds absorbs any rounding apart between this and the driver.
constexpr int kPolygonMarginPixels = 1;
// Smoothed lines 1.5 pixels wide reach further than their end points.
constexpr int kLineMarginPixels = 3;

// The current GL matrices and the frame's window size.
SceneToWindow currentSceneToWindow(const FrameView& frame);

// Bounds of the pixels that the convex hull of `points` (at most 8) can touch,
// margin included: empty when the hull lies wholly on the eye's side of the
// near plane, the whole window when that cannot be told (a coordinate that is
// not a finite number, too many points).
PixelBox projectedBounds(const SceneToWindow& toWindow, const ScenePoint* points, int count,
                         int marginPixels);
