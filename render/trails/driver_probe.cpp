#include "render/trails/driver_probe.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

#include "base/frame_output.h"
#include "render/driver_function.h"
#include "render/gl_extensions.h"
#include "render/trails/driver_check.h"
#include "render/trails/fade_settling.h"
#include "render/trails/trail_fade.h"

// GL 1.2; the headers of some systems stop at 1.1.
#ifndef GL_ALIASED_POINT_SIZE_RANGE
#define GL_ALIASED_POINT_SIZE_RANGE 0x846D
#endif

namespace {

// Dark and unalike, so that they pass unseen for a frame and a 16-bit visual
// still tells them apart from each other and from black.
constexpr GLubyte kFirstMark[3] = {0, 0, 40};
constexpr GLubyte kSecondMark[3] = {40, 0, 0};

// Four groups of four rows of 64 pixels: 256 pixels, one for every value, in
// each group. Small enough to share the point check's corner.
constexpr int kRampWidth = 64;
constexpr int kRampGroupRows = 4;
constexpr int kRampGroups = 4;
constexpr int kRampRows = kRampGroupRows * kRampGroups;
constexpr int kRampChannels = 3;
// Far more than any rounding needs to bring 255 down to where it stays.
constexpr int kMeasuredFades = 64;

bool matchesMark(const GLubyte* pixel, const GLubyte* mark)
{
    for (int c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(pixel[c]) - static_cast<int>(mark[c])) > 8)
            return false;
    }
    return true;
}

void clearToMark(const GLubyte* mark)
{
    glClearColor(mark[0] / 255.0f, mark[1] / 255.0f, mark[2] / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Marks the back buffer, swaps twice and reads it back: the second mark after a
// copying swap, the first after one that exchanges the buffers; anything else
// (black, a third buffer, garbage) means the image is not kept.
BackBufferAfterSwap backBufferAfterSwaps(const FrameView& frame)
{
    beginDriverCheck(frame);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    clearToMark(kFirstMark);
    swapFrameBuffers();
    clearToMark(kSecondMark);
    swapFrameBuffers();
    GLubyte pixel[3] = {0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    endDriverCheck();
    if (matchesMark(pixel, kSecondMark))
        return BackBufferAfterSwap::kShownFrame;
    if (matchesMark(pixel, kFirstMark))
        return BackBufferAfterSwap::kFrameBefore;
    return BackBufferAfterSwap::kLost;
}

unsigned char rampValue(int x, int row, int channel)
{
    const int group = row / kRampGroupRows;
    const int inGroup = x + kRampWidth * (row % kRampGroupRows);
    return static_cast<unsigned char>((inGroup + 67 * group + 85 * channel) & 255);
}

// RGB pixels as they are, neither blended nor fogged, at the window's corner.
void writeAtOrigin(int width, int height, const std::vector<unsigned char>& pixels)
{
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glRasterPos2i(0, 0);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPopAttrib();
}

std::vector<unsigned char> readAtOrigin(int width, int height)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void writeRamp()
{
    std::vector<unsigned char> pixels;
    for (int row = 0; row < kRampRows; ++row) {
        for (int x = 0; x < kRampWidth; ++x) {
            for (int channel = 0; channel < kRampChannels; ++channel)
                pixels.push_back(rampValue(x, row, channel));
        }
    }
    writeAtOrigin(kRampWidth, kRampRows, pixels);
}

std::optional<int> measureFadeSettling(const FrameView& frame, const FadeWay& way)
{
    const std::vector<std::vector<unsigned char>> readings = readFadedRamp(frame, kMeasuredFades, way);
    if (!everyFadeKeepsShare(readings, 1.0 - kFadeAlpha))
        return std::nullopt;
    return fadesUntilSettled(readings, kRampChannels);
}

bool pointSizeSupported(int size)
{
    if (!glVersionAtLeast(reinterpret_cast<const char*>(glGetString(GL_VERSION)), 1, 2))
        return false;
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    return range[0] <= static_cast<float>(size) && range[1] >= static_cast<float>(size);
}

// A white block four tiles wide and three high; a point faded onto the middle of
// its left three by three tiles, a rectangle onto the middle of its right column.
// The rectangle must have faded as the frames' fade does, the point exactly its
// tile, each pixel as the rectangle faded its own, and every other pixel white.
bool pointFadesExactlyOneTile(const FrameView& frame, int tile, const FadeWay& way)
{
    const int width = 4 * tile, height = 3 * tile;
    beginDriverCheck(frame);
    beginFade(frame, way);
    writeAtOrigin(width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3, 255));
    const float middle = 1.5f * static_cast<float>(tile);
    drawFadePoints({middle, middle}, tile);
    drawFadeRectangles({3 * tile, tile, 4 * tile, tile, 4 * tile, 2 * tile, 3 * tile, 2 * tile});
    const std::vector<unsigned char> pixels = readAtOrigin(width, height);
    endDriverCheck();

    const unsigned char* faded = &pixels[(static_cast<size_t>(tile) * width + 3 * tile) * 3];
    bool exact = true;
    for (int channel = 0; channel < 3; ++channel)
        exact = exact && fadedByShare(255, faded[channel], 1.0 - kFadeAlpha);
    for (int y = 0; y < height && exact; ++y) {
        for (int x = 0; x < width && exact; ++x) {
            const bool inTile = y >= tile && y < 2 * tile && ((x >= tile && x < 2 * tile) || x >= 3 * tile);
            const unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            for (int channel = 0; channel < 3; ++channel)
                exact = exact && pixel[channel] == (inTile ? faded[channel] : 255);
        }
    }
    return exact;
}

// The ways of fading this context offers besides black over the image, cheapest
// first: the image times a constant blend colour, where the driver's version or
// extensions promise glBlendColor and `lookUp` hands it out.
std::vector<FadeWay> fadeWayCandidates(DriverFunctionLookup lookUp)
{
    const char* name = blendColourFunctionName(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                               reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    const DriverFunction setBlendColour = name != nullptr ? lookUp(name) : nullptr;
    if (setBlendColour == nullptr)
        return {};
    return {FadeWay{FadeBlend::kConstantColour, 1.0f - kFadeAlpha, setBlendColour}};
}

}  // namespace

int probeWidth(int tileSize)
{
    return std::max(kRampWidth, 4 * tileSize);
}

int probeHeight(int tileSize)
{
    return std::max(kRampRows, 3 * tileSize);
}

std::vector<std::vector<unsigned char>> readFadedRamp(const FrameView& frame, int fades, const FadeWay& way)
{
    beginDriverCheck(frame);
    beginFade(frame, way);
    writeRamp();
    std::vector<std::vector<unsigned char>> readings{readAtOrigin(kRampWidth, kRampRows)};
    const std::vector<int> ramp{0, 0, kRampWidth, 0, kRampWidth, kRampRows, 0, kRampRows};
    for (int fade = 0; fade < fades; ++fade) {
        beginFade(frame, way);
        drawFadeRectangles(ramp);
        readings.push_back(readAtOrigin(kRampWidth, kRampRows));
    }
    endDriverCheck();
    return readings;
}

FadeWay cheapestFadeWay(const FrameView& frame, const std::vector<FadeWay>& candidates)
{
    const FadeWay blackOverImage;
    if (candidates.empty())
        return blackOverImage;
    const std::vector<std::vector<unsigned char>> expected =
        readFadedRamp(frame, kMeasuredFades, blackOverImage);
    for (const FadeWay& candidate : candidates) {
        if (readFadedRamp(frame, kMeasuredFades, candidate) == expected)
            return candidate;
    }
    return blackOverImage;
}

DriverFindings probeDriver(const FrameView& frame, int tileSize, DriverFunctionLookup lookUp)
{
    DriverFindings found;
    found.backBuffer = backBufferAfterSwaps(frame);
    // Not timed at start-up: the candidates come cheapest first, as measured
    // on llvmpipe, where the constant colour blends in half the time; on
    // drivers where they cost the same, either gives the same bytes.
    found.fadeWay = cheapestFadeWay(frame, fadeWayCandidates(lookUp));
    found.fadesUntilSettled = measureFadeSettling(frame, found.fadeWay);
    if (tileSize > 0 && pointSizeSupported(tileSize) &&
        pointFadesExactlyOneTile(frame, tileSize, found.fadeWay))
        found.pointTileSize = tileSize;
    return found;
}
