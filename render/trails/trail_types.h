// The small types and constants the files of the trails share: what may be
// chosen about the trails and what the driver's probe finds. Includes nothing
// of the trails.
#pragma once

#include <optional>

#include "render/driver_function.h"

// The share of a pixel's value that each frame's fade takes away.
constexpr float kFadeAlpha = 0.2f;

// Edge of a fade tile in pixels, chosen by measurement (BENCHMARKS.md).
constexpr int kFadeTileSize = 16;

// Which fade frames use: only the tiles drawn into lately (once the probe has
// found how many fades settle a pixel), or every pixel every frame.
enum class FadeArea { kDrawnTiles, kWholeWindow };

// Where the image of earlier frames lives from one frame to the next: the back
// buffer, where swaps keep it, or a window-sized texture where they do not.
enum class TrailKeeping { kBackBuffer, kTexture };

// The shipped program keeps the defaults; tests and benchmarks choose others
// (render/trails/trails_testing.h).
struct TrailOptions {
    FadeArea area = FadeArea::kDrawnTiles;
    // Edge of a fade tile in pixels.
    int tileSize = kFadeTileSize;
    // Whether tiles may be faded as points where the probe found the driver
    // fades a point exactly as its tile; otherwise always as rectangles.
    bool tilePoints = true;
    // The keeping to use whatever the probe found.
    std::optional<TrailKeeping> keeping;
};

// How the fade blends: black at kFadeAlpha over the image, as the frames' scene
// blends, or the image times a constant blend colour, which Mesa's llvmpipe
// blends in half the time. The constant colour is used only where the probe
// found it gives the same bytes.
enum class FadeBlend { kBlackOverImage, kConstantColour };

struct FadeWay {
    FadeBlend blend = FadeBlend::kBlackOverImage;
    // The share of each channel the constant colour keeps.
    float keptShare = 1.0f - kFadeAlpha;
    // The driver's glBlendColor (or glBlendColorEXT), for the constant colour.
    DriverFunction setBlendColour = nullptr;
};

// How the driver's swap treats the back buffer.
enum class BackBufferAfterSwap { kShownFrame, kFrameBefore, kLost };

// The probe's result.
struct DriverFindings {
    BackBufferAfterSwap backBuffer = BackBufferAfterSwap::kShownFrame;
    // How many fades bring every value to one the fade leaves as it is; none
    // when the fade never settles, is not a fixed function of the pixel, or is
    // not the frames' fade: then frames fade the whole window.
    std::optional<int> fadesUntilSettled;
    // Edge of the tiles that may be faded as one point each, as a rectangle
    // fades them; 0 when tiles are faded as rectangles only.
    int pointTileSize = 0;
    // The cheapest fade that gives the bytes of black over the image, fade for
    // fade; black over the image itself where no other does.
    FadeWay fadeWay;
};
