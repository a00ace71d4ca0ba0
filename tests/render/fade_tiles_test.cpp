// Which tiles the fade covers, and where a shape of the scene can draw: plain
// bookkeeping and arithmetic, no GL.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "render/drawn_area.h"
#include "render/trails/fade_tiles.h"
#include "render/trails/trails_testing.h"

namespace {

// How often each pixel is covered by the rectangles, row by row from the bottom.
std::vector<int> coverage(const std::vector<int>& corners, int width, int height)
{
    std::vector<int> count(static_cast<size_t>(width) * height, 0);
    for (size_t at = 0; at + 8 <= corners.size(); at += 8) {
        // Counter-clockwise: lower left, lower right, upper right, upper left.
        EXPECT_EQ(corners[at + 2], corners[at + 4]);
        EXPECT_EQ(corners[at + 0], corners[at + 6]);
        EXPECT_EQ(corners[at + 1], corners[at + 3]);
        EXPECT_EQ(corners[at + 5], corners[at + 7]);
        for (int y = corners[at + 1]; y < corners[at + 5]; ++y)
            for (int x = corners[at]; x < corners[at + 2]; ++x)
                ++count[static_cast<size_t>(y) * width + x];
    }
    return count;
}

// Expected coverage: 1 on the tiles holding one of the boxes, 0 elsewhere. Tile
// rows are counted down from the window's top, so the lowest one may be short.
std::vector<int> tilesOf(const std::vector<PixelBox>& boxes, int width, int height, int tile)
{
    const int shift = (tile - height % tile) % tile;
    const auto row = [&](int y) { return (y + shift) / tile; };
    std::vector<int> count(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const PixelBox& box : boxes) {
                const int left = std::max(box.left, 0) / tile,
                          right = (std::min(box.right, width) - 1) / tile;
                const int bottom = row(std::max(box.bottom, 0)), top = row(std::min(box.top, height) - 1);
                if (box.left < box.right && box.bottom < box.top && box.right > 0 && box.top > 0 &&
                    box.left < width && box.bottom < height && x / tile >= left && x / tile <= right &&
                    row(y) >= bottom && row(y) <= top)
                    count[static_cast<size_t>(y) * width + x] = 1;
            }
        }
    }
    return count;
}

}  // namespace

TEST(FadeTiles, RectanglesCoverTheRecentTilesExactlyOnce)
{
    struct Case {
        const char* what;
        int width, height, tile;
        std::vector<PixelBox> boxes;
    } cases[] = {
        {"one pixel", 100, 70, 16, {{40, 30, 41, 31}}},
        {"boxes over tile edges, partial tiles at the right and bottom edges",
         100,
         70,
         16,
         {{0, 0, 17, 5}, {90, 60, 200, 300}, {33, 20, 64, 50}}},
        {"runs of one extent in rows above each other, and of others",
         130,
         130,
         32,
         {{0, 0, 70, 100}, {100, 40, 130, 50}, {64, 0, 65, 1}}},
        {"off the window on every side",
         64,
         64,
         16,
         {{-50, -50, -1, 10}, {64, 0, 90, 64}, {10, 70, 20, 80}, {-5, -5, 1, 1}}},
        {"a box with nothing in it", 64, 64, 16, {{10, 10, 10, 20}, {30, 30, 20, 40}}},
        {"one pixel window", 1, 1, 32, {{-3, -3, 4, 4}}},
    };
    std::vector<int> corners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startFadeTiles(c.width, c.height, c.tile);
        startTileFrame();
        for (const PixelBox& box : c.boxes)
            markTilesDrawn(box);
        collectRecentTiles({0, 0}, corners);
        EXPECT_EQ(coverage(corners, c.width, c.height), tilesOf(c.boxes, c.width, c.height, c.tile));
    }
}

TEST(FadeTiles, PointsAndEdgeRectanglesCoverTheRecentTilesExactlyOnce)
{
    struct Case {
        const char* what;
        int width, height;
        std::vector<PixelBox> boxes;
    } cases[] = {
        {"tiles cut by the right and bottom edges",
         100,
         70,
         {{0, 0, 17, 5}, {90, 60, 200, 300}, {33, 20, 64, 50}}},
        {"a window of whole tiles", 64, 48, {{-5, -5, 70, 3}, {20, 40, 21, 41}}},
        {"a window smaller than a tile", 10, 10, {{2, 2, 3, 3}}},
    };
    std::vector<float> centres;
    std::vector<int> corners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startFadeTiles(c.width, c.height, 16);
        startTileFrame();
        for (const PixelBox& box : c.boxes)
            markTilesDrawn(box);
        collectRecentTileCentres({0, 0}, centres, corners);
        // A point of the tile's size covers the square around its centre.
        for (size_t at = 0; at + 2 <= centres.size(); at += 2) {
            const int left = static_cast<int>(centres[at]) - 8,
                      bottom = static_cast<int>(centres[at + 1]) - 8;
            EXPECT_EQ(centres[at], left + 8.0f);
            EXPECT_LE(left + 16, c.width) << "whole inside the window";
            EXPECT_GE(bottom, 0) << "whole inside the window";
            EXPECT_LE(bottom + 16, c.height) << "whole inside the window";
            EXPECT_EQ((c.height - bottom) % 16, 0) << "rows counted from the top";
            corners.insert(corners.end(),
                           {left, bottom, left + 16, bottom, left + 16, bottom + 16, left, bottom + 16});
        }
        EXPECT_EQ(coverage(corners, c.width, c.height), tilesOf(c.boxes, c.width, c.height, 16));
    }
}

TEST(FadeTiles, TilesStayRecentForTheGivenFramesAndStartCleanAfterAReshape)
{
    std::vector<int> corners;
    startFadeTiles(64, 64, 16);
    startTileFrame();  // frame 1
    markTilesDrawn({0, 0, 1, 1});
    startTileFrame();  // frame 2
    markTilesDrawn({40, 40, 41, 41});
    for (int frame = 3; frame <= 6; ++frame)
        startTileFrame();
    // Frame 6: drawn 5 and 4 frames ago.
    collectRecentTiles({0, 5}, corners);
    EXPECT_EQ(corners.size(), 16u);
    collectRecentTiles({0, 4}, corners);
    EXPECT_EQ(corners, (std::vector<int>{32, 32, 48, 32, 48, 48, 32, 48}));
    collectRecentTiles({0, 3}, corners);
    EXPECT_TRUE(corners.empty());
    // Split by age: drawn 4 to 5 frames ago, and 5 frames ago only.
    collectRecentTiles({4, 5}, corners);
    EXPECT_EQ(corners.size(), 16u);
    collectRecentTiles({5, 5}, corners);
    EXPECT_EQ(corners, (std::vector<int>{0, 0, 16, 0, 16, 16, 0, 16}));
    std::vector<float> centres;
    collectRecentTileCentres({5, 5}, centres, corners);
    EXPECT_EQ(centres, (std::vector<float>{8.0f, 8.0f}));
    EXPECT_TRUE(corners.empty());
    collectRecentTileCentres({6, 6}, centres, corners);
    EXPECT_TRUE(centres.empty()) << "nothing drawn 6 frames ago";

    markAllTilesDrawn();
    collectRecentTiles({0, 0}, corners);
    EXPECT_EQ(corners, (std::vector<int>{0, 0, 64, 0, 64, 64, 0, 64})) << "one rectangle";
    forgetTileDrawing(1, 0);
    forgetTileDrawing(9, 9);  // outside: ignored
    collectRecentTiles({0, 0}, corners);
    EXPECT_EQ(coverage(corners, 64, 64),
              tilesOf({{0, 0, 16, 16}, {32, 0, 64, 16}, {0, 16, 64, 64}}, 64, 64, 16));

    startFadeTiles(64, 0, 16);
    startTileFrame();
    markAllTilesDrawn();
    markTilesDrawn({0, 0, 64, 64});
    collectRecentTiles({0, 100}, corners);
    EXPECT_TRUE(corners.empty()) << "a window of no height has no tiles";
    startFadeTiles(64, 64, 16);
    collectRecentTiles({0, 1000}, corners);
    EXPECT_TRUE(corners.empty()) << "a reshape leaves every tile clean";
}

namespace {

// A camera 3 units from the origin, 45 degrees high, on a 400 x 300 window:
// the matrix gluPerspective and a translation give.
SceneToWindow cameraView()
{
    const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    const double aspect = 400.0 / 300.0, nearPlane = 1.0, farPlane = 100.0;
    SceneToWindow view{{}, 400, 300};
    view.matrix[0] = f / aspect;
    view.matrix[5] = f;
    view.matrix[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    view.matrix[11] = -1.0;
    view.matrix[14] = 2.0 * farPlane * nearPlane / (nearPlane - farPlane) + view.matrix[10] * -3.0;
    view.matrix[15] = 3.0;
    return view;
}

PixelBox square(float x, float y, float z, float half, int margin = kPolygonMarginPixels)
{
    const ScenePoint corners[] = {
        {x - half, y - half, z}, {x + half, y - half, z}, {x + half, y + half, z}, {x - half, y + half, z}};
    return projectedBounds(cameraView(), corners, 4, margin);
}

}  // namespace

TEST(DrawnArea, SquaresProjectToTheirPixelsWithAMargin)
{
    // At the origin, 0.02 wide: 0.02 / 3 / tan(22.5°) * 150 = 2.4 pixels, from
    // 198.8 to 201.2 and 148.8 to 151.2, rounded outwards and then widened.
    for (const int margin : {0, kPolygonMarginPixels, kLineMarginPixels}) {
        SCOPED_TRACE(margin);
        const PixelBox centre = square(0.0f, 0.0f, 0.0f, 0.01f, margin);
        EXPECT_EQ(centre.left, 198 - margin);
        EXPECT_EQ(centre.right, 202 + margin);
        EXPECT_EQ(centre.bottom, 148 - margin);
        EXPECT_EQ(centre.top, 152 + margin);
    }

    const PixelBox offScreen = square(100.0f, 0.0f, 0.0f, 0.01f);
    EXPECT_GT(offScreen.left, 400) << "far to the right: nothing in the window";

    const PixelBox behindTheEye = square(0.0f, 0.0f, 50.0f, 0.01f);
    EXPECT_GE(behindTheEye.left, behindTheEye.right);

    // Tilted across the near plane (eye distance 1 at z = 2): the lower edge
    // at eye distance 1.1 shows at y = 150 - 0.1 / 1.1 * 362 = 117; the upper
    // one is cut off where the square crosses the plane, at y = -1/15:
    // 150 - 362 / 15 = 126. Its corners, projected, would span far more.
    const ScenePoint across[] = {
        {-0.1f, -0.1f, 1.9f}, {0.1f, -0.1f, 1.9f}, {0.1f, 0.1f, 2.5f}, {-0.1f, 0.1f, 2.5f}};
    const PixelBox cut = projectedBounds(cameraView(), across, 4, kPolygonMarginPixels);
    EXPECT_EQ(cut.bottom, 117 - kPolygonMarginPixels);
    EXPECT_EQ(cut.top, 126 + kPolygonMarginPixels);
    EXPECT_EQ(cut.left, 200 - 37 - kPolygonMarginPixels);  // x = 0.1 at distance 1: 36.2 pixels
    EXPECT_EQ(cut.right, 200 + 37 + kPolygonMarginPixels);

    const PixelBox notANumber = square(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.01f);
    EXPECT_EQ(notANumber.left, 0);
    EXPECT_EQ(notANumber.right, 400);
    EXPECT_EQ(notANumber.bottom, 0);
    EXPECT_EQ(notANumber.top, 300);
}
