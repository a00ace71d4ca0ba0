#include "render/trail_fade.h"

#include <GL/glu.h>

#include "app/view_state.h"
#include "render/driver_check.h"
#include "render/fade_settling.h"
#include "render/fade_tiles.h"
#include "render/gl_extensions.h"
#include "render/frame.h"
#include "render/trail_store.h"

// GL 1.2; the headers of some systems stop at 1.1.
#ifndef GL_ALIASED_POINT_SIZE_RANGE
#define GL_ALIASED_POINT_SIZE_RANGE 0x846D
#endif

namespace {

FadeArea chosenArea = FadeArea::kDrawnTiles;
int chosenTileSize = kFadeTileSize;
bool settlingMeasured = false;
std::optional<int> settlingFades;
bool depthClearedSinceReshape = false;
// Recent tiles of one age, as they are drawn: centres of points where the
// driver fades a point as exactly its tile, rectangles for the rest.
struct FadeTileSet {
    std::vector<float> centres;
    std::vector<int> corners;
};
// Kept between frames so that collecting allocates nothing once warm.
FadeTileSet olderTiles;
FadeTileSet lastFrameTiles;
// The tile size for which the driver was seen to fade a point as exactly one
// tile; 0 when not checked yet or not so.
int pointTileSize = 0;
bool pointsChecked = false;
bool pointsAllowed = true;

// Every value in every channel, in each row at other places, so that a
// result that depends on where the pixel lies (dithering) shows.
constexpr int kRampWidth = 256;
constexpr int kRampRows = 4;
constexpr int kRampChannels = 3;
// Far more than any rounding needs to bring 255 down to where it stays.
constexpr int kMeasuredFades = 64;

unsigned char rampValue(int x, int row, int channel)
{
    return static_cast<unsigned char>((x + 67 * row + 85 * channel) & 255);
}

// Everything the fade's colour depends on that the frame switches itself; the
// measurements take the same, and the rest from beginDriverCheck.
void beginFade()
{
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, static_cast<double>(windowWidth), 0.0, static_cast<double>(windowHeight));
    glMatrixMode(GL_MODELVIEW);
    glDepthMask(GL_FALSE);
    // The quads lie at depth 0.5 against a buffer just cleared to 1.0 and pass
    // everywhere; not testing them spares the driver a depth read per pixel.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, kFadeAlpha);
}

void endFade()
{
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// The measurements draw fades into the back buffer's lower-left corner and read
// them back, in the state of the frames' fade whatever state they are called in.
void beginBackBufferCheck()
{
    beginDriverCheck();
    beginFade();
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

void drawFadeRectangles(const std::vector<int>& corners)
{
    if (corners.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_INT, 0, corners.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawFadePoints(const std::vector<float>& centres, int size)
{
    if (centres.empty())
        return;
    glPointSize(static_cast<float>(size));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, centres.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(centres.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
    glPointSize(1.0f);
}

bool pointSizeSupported(int size)
{
    if (!glVersionAtLeast(reinterpret_cast<const char*>(glGetString(GL_VERSION)), 1, 2))
        return false;
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    return range[0] <= static_cast<float>(size) && range[1] >= static_cast<float>(size);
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

int fadeWindowFrames()
{
    return *settlingFades * framesBetweenDrawsIntoOneBuffer();
}

// Tiles last drawn into between `newestAge` and `frames` frames ago.
void collectFadeTiles(int frames, int newestAge, FadeTileSet& tiles)
{
    if (fadesTilesAsPoints()) {
        collectRecentTileCentres(frames, tiles.centres, tiles.corners, newestAge);
    } else {
        tiles.centres.clear();
        collectRecentTiles(frames, tiles.corners, newestAge);
    }
}

void drawFadeTiles(const FadeTileSet& tiles)
{
    drawFadePoints(tiles.centres, pointTileSize);
    drawFadeRectangles(tiles.corners);
}

}  // namespace

void useFadeArea(FadeArea area)
{
    chosenArea = area;
}

FadeArea fadeArea()
{
    return chosenArea;
}

void useFadeTileSize(int pixels)
{
    chosenTileSize = pixels;
}

std::vector<std::vector<unsigned char>> readFadedRamp(int fades)
{
    beginBackBufferCheck();
    writeRamp();
    std::vector<std::vector<unsigned char>> readings{readAtOrigin(kRampWidth, kRampRows)};
    const std::vector<int> ramp{0, 0, kRampWidth, 0, kRampWidth, kRampRows, 0, kRampRows};
    for (int fade = 0; fade < fades; ++fade) {
        beginFade();
        drawFadeRectangles(ramp);
        readings.push_back(readAtOrigin(kRampWidth, kRampRows));
    }
    endDriverCheck();
    return readings;
}

std::optional<int> measureFadeSettling()
{
    const std::vector<std::vector<unsigned char>> readings = readFadedRamp(kMeasuredFades);
    if (!everyFadeKeepsShare(readings, 1.0 - kFadeAlpha))
        return std::nullopt;
    return fadesUntilSettled(readings, kRampChannels);
}

void measureFadeSettlingOnce(int width, int height)
{
    if (settlingMeasured || width < kRampWidth || height < kRampRows)
        return;
    settlingMeasured = true;
    settlingFades = measureFadeSettling();
}

std::optional<int> measuredFadesUntilSettled()
{
    return settlingFades;
}

// A white block four tiles wide and three high; a point faded onto the middle of
// its left three by three tiles, a rectangle onto the middle of its right column.
// The rectangle must have faded as the frames' fade does, the point exactly its
// tile, each pixel as the rectangle faded its own, and every other pixel white.
bool pointFadesExactlyOneTile(int tile)
{
    const int width = 4 * tile, height = 3 * tile;
    beginBackBufferCheck();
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

void checkTilePointsOnce(int width, int height)
{
    if (pointsChecked || width < 4 * chosenTileSize || height < 3 * chosenTileSize)
        return;
    pointsChecked = true;
    if (pointSizeSupported(chosenTileSize) && pointFadesExactlyOneTile(chosenTileSize))
        pointTileSize = chosenTileSize;
}

bool fadesTilesAsPoints()
{
    return pointsAllowed && pointTileSize > 0 && pointTileSize == chosenTileSize;
}

void useTilePoints(bool allowed)
{
    pointsAllowed = allowed;
}

void startFadeArea(int width, int height)
{
    startFadeTiles(width, height, chosenTileSize);
    depthClearedSinceReshape = false;
}

void drawTrailFade()
{
    beginFade();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(0, 0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(windowWidth, 0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(windowWidth, windowHeight);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(0, windowHeight);
    glEnd();
    endFade();
}

void drawFadeOver(const std::vector<int>& corners)
{
    beginFade();
    drawFadeRectangles(corners);
    endFade();
}

void fadeTrails(FadeArea area)
{
    const bool byTiles = area == FadeArea::kDrawnTiles && settlingFades.has_value() &&
                         fadeWindowFrames() > 0 && depthClearedSinceReshape;
    startTileFrame();
    if (!byTiles) {
        glClear(GL_DEPTH_BUFFER_BIT);
        depthClearedSinceReshape = true;
        drawTrailFade();
        return;
    }
    // Depth is below 1.0 only where the last frame drew, in tiles it marked:
    // only those get the depth back, from the fade itself with a depth range
    // of 1 to 1, exactly the value a clear writes. The older tiles are faded in
    // colour alone, which costs llvmpipe about a third less a pixel.
    constexpr int kLastFrame = 1;
    collectFadeTiles(fadeWindowFrames(), kLastFrame + 1, olderTiles);
    collectFadeTiles(kLastFrame, 0, lastFrameTiles);
    beginFade();
    drawFadeTiles(olderTiles);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthRange(1.0, 1.0);
    glDepthMask(GL_TRUE);
    drawFadeTiles(lastFrameTiles);
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LESS);
    endFade();
}
