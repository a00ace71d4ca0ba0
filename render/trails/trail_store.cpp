#include "render/trails/trail_store.h"

#include "render/gl_extensions.h"
#include "render/render_state.h"

namespace {

// The texture's size and the part of it the window's image fills; all 0 while
// the back buffer keeps the image.
struct TrailTexture {
    GLsizei width = 0;
    GLsizei height = 0;
    GLsizei imageWidth = 0;
    GLsizei imageHeight = 0;
};
TrailTexture texture;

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
    texture.width = textureSizeFor(width);
    texture.height = textureSizeFor(height);
    texture.imageWidth = width < texture.width ? width : texture.width;
    texture.imageHeight = height < texture.height ? height : texture.height;
    glBindTexture(GL_TEXTURE_2D, kTrailTextureName);
    // One texel a pixel, sampled at its centre: the image comes back unchanged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, texture.width, texture.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    // The back buffer was just cleared: the trails start from black.
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, texture.imageWidth, texture.imageHeight);
}

bool textureInUse()
{
    return texture.width > 0 && texture.height > 0;
}

}  // namespace

void startTrailStore(int width, int height, TrailKeeping keeping)
{
    texture = TrailTexture{};
    if (keeping == TrailKeeping::kTexture && width > 0 && height > 0)
        createBlackTexture(width, height);
}

void restoreKeptImage(const FrameView& frame)
{
    if (!textureInUse())
        return;
    useWindowPixelView(frame);
    // A plain copy: no blending, no depth, no fog, the texel times white.
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, kTrailTextureName);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const float right = static_cast<float>(texture.imageWidth) / static_cast<float>(texture.width);
    const float top = static_cast<float>(texture.imageHeight) / static_cast<float>(texture.height);
    const GLsizei imageWidth = texture.imageWidth, imageHeight = texture.imageHeight;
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
}

void saveKeptImage()
{
    if (!textureInUse())
        return;
    glBindTexture(GL_TEXTURE_2D, kTrailTextureName);
    glReadBuffer(GL_BACK);
    // The whole image, even where the fade skipped tiles: on llvmpipe one copy
    // costs less than a copy for each rectangle that changed (BENCHMARKS.md).
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, texture.imageWidth, texture.imageHeight);
}
