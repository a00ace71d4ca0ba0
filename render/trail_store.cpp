#include "render/trail_store.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>

#include "app/view_state.h"
#include "render/driver_check.h"
#include "render/gl_extensions.h"
#include "render/render_state.h"

namespace {

bool detected = false;
bool swapExchanges = false;
TrailKeeping detectedKeeping = TrailKeeping::kBackBuffer;
TrailKeeping chosenKeeping = TrailKeeping::kBackBuffer;

// The texture's size and the part of it the window's image fills.
GLsizei textureWidth = 0;
GLsizei textureHeight = 0;
GLsizei imageWidth = 0;
GLsizei imageHeight = 0;

// Dark and unalike, so that they pass unseen for a frame and a 16-bit visual
// still tells them apart from each other and from black.
constexpr GLubyte kFirstMark[3] = {0, 0, 40};
constexpr GLubyte kSecondMark[3] = {40, 0, 0};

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

bool supportsAnyTextureSize()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (glVersionAtLeast(version, 2, 0))
        return true;
    return hasExtension(extensions, "GL_ARB_texture_non_power_of_two");
}

// Old GL takes only power-of-two sizes; the image then fills the lower-left part.
GLsizei textureSizeFor(GLsizei size)
{
    static const bool anySize = supportsAnyTextureSize();
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    GLsizei fitting = size;
    if (!anySize) {
        fitting = 1;
        while (fitting < size)
            fitting *= 2;
    }
    return fitting < largest ? fitting : largest;
}

void createBlackTexture(int width, int height)
{
    textureWidth = textureSizeFor(width);
    textureHeight = textureSizeFor(height);
    imageWidth = width < textureWidth ? width : textureWidth;
    imageHeight = height < textureHeight ? height : textureHeight;
    glBindTexture(GL_TEXTURE_2D, kTrailTextureName);
    // One texel a pixel, sampled at its centre: the image comes back unchanged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureWidth, textureHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
    // The back buffer was just cleared: the trails start from black.
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, imageWidth, imageHeight);
    glBindTexture(GL_TEXTURE_2D, kSpriteTextureName);
}

bool textureInUse()
{
    return chosenKeeping == TrailKeeping::kTexture && textureWidth > 0 && textureHeight > 0;
}

}  // namespace

namespace {

enum class BackBufferAfterSwaps { kShownFrame, kFrameBefore, kLost };

BackBufferAfterSwaps backBufferAfterSwaps()
{
    beginDriverCheck();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    clearToMark(kFirstMark);
    swapFrameBuffers();
    clearToMark(kSecondMark);
    swapFrameBuffers();
    GLubyte pixel[3] = {0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    endDriverCheck();
    // The second mark after a copy, the first after an exchange; anything else
    // (black, a third buffer, garbage) means the image is not kept.
    if (matchesMark(pixel, kSecondMark))
        return BackBufferAfterSwaps::kShownFrame;
    if (matchesMark(pixel, kFirstMark))
        return BackBufferAfterSwaps::kFrameBefore;
    return BackBufferAfterSwaps::kLost;
}

}  // namespace

bool backBufferSurvivesSwaps()
{
    return backBufferAfterSwaps() != BackBufferAfterSwaps::kLost;
}

int framesBetweenDrawsIntoOneBuffer()
{
    return chosenKeeping == TrailKeeping::kBackBuffer && swapExchanges ? 2 : 1;
}

TrailKeeping detectedTrailKeeping()
{
    return detectedKeeping;
}

TrailKeeping trailKeeping()
{
    return chosenKeeping;
}

void useTrailKeeping(TrailKeeping keeping)
{
    detected = true;
    chosenKeeping = keeping;
    textureWidth = textureHeight = 0;
}

void detectTrailKeepingOnce(int width, int height)
{
    if (detected || width <= 0 || height <= 0)
        return;
    detected = true;
    const BackBufferAfterSwaps found = backBufferAfterSwaps();
    swapExchanges = found == BackBufferAfterSwaps::kFrameBefore;
    detectedKeeping = found != BackBufferAfterSwaps::kLost ? TrailKeeping::kBackBuffer : TrailKeeping::kTexture;
    chosenKeeping = detectedKeeping;
}

void startTrailStore(int width, int height)
{
    if (chosenKeeping == TrailKeeping::kTexture && width > 0 && height > 0)
        createBlackTexture(width, height);
}

void restoreTrailImage()
{
    if (!textureInUse())
        return;
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, static_cast<double>(windowWidth), 0.0, static_cast<double>(windowHeight));
    glMatrixMode(GL_MODELVIEW);
    // A plain copy: no blending, no depth, the texel times white.
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, kTrailTextureName);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const float right = static_cast<float>(imageWidth) / static_cast<float>(textureWidth);
    const float top = static_cast<float>(imageHeight) / static_cast<float>(textureHeight);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(0, 0);
    glTexCoord2f(right, 0.0f);
    glVertex2i(imageWidth, 0);
    glTexCoord2f(right, top);
    glVertex2i(imageWidth, imageHeight);
    glTexCoord2f(0.0f, top);
    glVertex2i(0, imageHeight);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, kSpriteTextureName);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

void saveTrailImage()
{
    if (!textureInUse())
        return;
    glBindTexture(GL_TEXTURE_2D, kTrailTextureName);
    glReadBuffer(GL_BACK);
    // The whole image, even where the fade skipped tiles: on llvmpipe one copy
    // costs less than a copy for each rectangle that changed (BENCHMARKS.md).
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, imageWidth, imageHeight);
    glBindTexture(GL_TEXTURE_2D, kSpriteTextureName);
}
