#include "render/drawn_area.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMostPoints = 8;

struct ClipPoint {
    double x, y, z, w;
};

// The matrix is column-major, so row r takes m[r], m[r + 4], m[r + 8] and the translation m[r +
// 12]; the point's own w counts as 1.
ClipPoint toClip(const double* m, const ScenePoint& p)
{
    const double x = p.x, y = p.y, z = p.z;
    return ClipPoint{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                     m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15]};
}

// Not negative on the near plane's visible side.
double pastNearPlane(const ClipPoint& c)
{
    return c.z + c.w;
}

bool finite(const ClipPoint& c)
{
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(c.w);
}

// Starts inside out, so that the first point included sets all four edges.
struct WindowBounds {
    double left = HUGE_VAL, bottom = HUGE_VAL, right = -HUGE_VAL, top = -HUGE_VAL;
    bool unknown = false;
};

void include(WindowBounds& bounds, const SceneToWindow& toWindow, const ClipPoint& c)
{
    if (!(c.w > 0.0)) {
        bounds.unknown = true;
        return;
    }
    const double x = (c.x / c.w + 1.0) * 0.5 * toWindow.width;
    const double y = (c.y / c.w + 1.0) * 0.5 * toWindow.height;
    bounds.left = std::min(bounds.left, x);
    bounds.right = std::max(bounds.right, x);
    bounds.bottom = std::min(bounds.bottom, y);
    bounds.top = std::max(bounds.top, y);
}

// Whole pixels, widened by the margin and rounded outwards (`low` for a left or
// bottom edge), clamped near the window before leaving doubles.
int toPixel(double edge, int margin, bool low, int size)
{
    const double reach = margin + 1.0;
    const double widened = low ? edge - margin : edge + margin;
    // Casting a double beyond int's range is undefined, so far-off edges stop just outside the
    // window: between -4 and 804 for size 800 and margin 3.
    const double clamped = std::max(-reach, std::min(widened, size + reach));
    return static_cast<int>(low ? std::floor(clamped) : std::ceil(clamped));
}

}  // namespace

SceneToWindow currentSceneToWindow(const FrameView& frame)
{
    double projection[16], modelview[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    SceneToWindow toWindow{{}, frame.width, frame.height};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + row] * modelview[column * 4 + k];
            toWindow.matrix[column * 4 + row] = sum;
        }
    }
    return toWindow;
}

PixelBox projectedBounds(const SceneToWindow& toWindow, const ScenePoint* points, int count, int marginPixels)
{
    const PixelBox wholeWindow{0, 0, toWindow.width, toWindow.height};
    if (count > kMostPoints)
        return wholeWindow;
    ClipPoint clip[kMostPoints];
    int visible = 0;
    for (int i = 0; i < count; ++i) {
        clip[i] = toClip(toWindow.matrix, points[i]);
        if (!finite(clip[i]))
            return wholeWindow;
        visible += pastNearPlane(clip[i]) >= 0.0 ? 1 : 0;
    }
    if (visible == 0)
        return PixelBox{0, 0, 0, 0};
    WindowBounds bounds;
    for (int i = 0; i < count; ++i) {
        const double di = pastNearPlane(clip[i]);
        if (di < 0.0)
            continue;
        include(bounds, toWindow, clip[i]);
        // Where the hull crosses the near plane: on some segment from this
        // point to one behind the plane.
        for (int j = 0; j < count && visible < count; ++j) {
            const double dj = pastNearPlane(clip[j]);
            if (dj >= 0.0)
                continue;
            const double t = di / (di - dj);
            const ClipPoint& a = clip[i];
            const ClipPoint& b = clip[j];
            include(bounds, toWindow,
                    ClipPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z),
                              a.w + t * (b.w - a.w)});
        }
    }
    if (bounds.unknown)
        return wholeWindow;
    return PixelBox{toPixel(bounds.left, marginPixels, true, toWindow.width),
                    toPixel(bounds.bottom, marginPixels, true, toWindow.height),
                    toPixel(bounds.right, marginPixels, false, toWindow.width),
                    toPixel(bounds.top, marginPixels, false, toWindow.height)};
}
