/*
 * Builds the sprite texture at compile time and puts GL into the states that the frames draw with.
 * initRenderState needs a current GL context; it uploads the texture and then sets the lasting
 * state. After that, useCubeState and useSpriteState each go through the shared scene state before
 * setting their own differences, and useWindowPixelView loads the matrices for drawing in pixels.
 */
#include "render/render_state.h"

#include <GL/glu.h>

namespace {

// Alpha of each texel; every texel with alpha is white, the rest black.
constexpr GLubyte kSpriteAlpha[kSpriteTextureSize][kSpriteTextureSize] = {
    {0, 0, 32, 64, 64, 32, 0, 0},           {0, 128, 128, 128, 128, 128, 128, 0},
    {32, 128, 128, 255, 255, 128, 128, 32}, {64, 128, 255, 255, 255, 255, 128, 64},
    {64, 128, 255, 255, 255, 255, 128, 64}, {32, 128, 128, 255, 255, 128, 128, 32},
    {0, 128, 128, 128, 128, 128, 128, 0},   {0, 0, 32, 64, 64, 32, 0, 0},
};

struct SpriteTexels {
    GLubyte bytes[kSpriteTextureBytes];
};

constexpr SpriteTexels makeSpriteTexels()
{
    SpriteTexels texels{};
    for (int row = 0; row < kSpriteTextureSize; ++row) {
        for (int column = 0; column < kSpriteTextureSize; ++column) {
            const GLubyte alpha = kSpriteAlpha[row][column];
            const GLubyte shade = alpha != 0 ? 255 : 0;
            // Four bytes a texel, row after row: row 1, column 2 starts at byte (1 * 8 + 2) * 4 =
            // 40 and holds 255, 255, 255, 128.
            GLubyte* texel = &texels.bytes[(row * kSpriteTextureSize + column) * 4];
            texel[0] = shade;
            texel[1] = shade;
            texel[2] = shade;
            texel[3] = alpha;
        }
    }
    return texels;
}

constexpr SpriteTexels kSpriteTexels = makeSpriteTexels();

constexpr GLfloat kFogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
// At eye distance d, linear fog leaves (5 - d) / (5 - 3) of a fragment's colour: all of it up to
// 3, half at 4, none from 5 on.
constexpr GLfloat kFogStart = 3.0f;
constexpr GLfloat kFogEnd = 5.0f;

}  // namespace

const GLubyte (&kSpriteTexture)[kSpriteTextureBytes] = kSpriteTexels.bytes;

void setFogParameters()
{
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, kFogColour);
    glFogf(GL_FOG_START, kFogStart);
    glFogf(GL_FOG_END, kFogEnd);
}

void applyViewFog(const FrameView& frame)
{
    if (frame.fogOn)
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
}

void useWindowPixelView(const FrameView& frame)
{
    // Both matrices are overwritten, not pushed, so scene drawing that follows needs its
    // projection and camera loaded again.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, static_cast<double>(frame.width), 0.0, static_cast<double>(frame.height));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

namespace {

void useSceneState(const FrameView& frame)
{
    // Set again on every call because other stages change it: drawing the frame-rate line, for
    // one, leaves the depth test, blending and fog off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthRange(0.0, 1.0);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    applyViewFog(frame);
}

}  // namespace

void useCubeState(const FrameView& frame)
{
    useSceneState(frame);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

void useSpriteState(const FrameView& frame)
{
    useSceneState(frame);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, kSpriteTextureName);
}

void setLastingState()
{
    // Sprite vertices have alpha 1, so the texel's alpha decides: the faintest soft texel, 32 /
    // 255 or about 0.125, passes, while a transparent corner fails.
    glAlphaFunc(GL_GREATER, 0.1f);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.5f);
    setFogParameters();
    // The fade's quads and the sprites run counter-clockwise: front faces, which
    // culling keeps.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DITHER);
    // Textures drawn in the vertex colour: the sprites' white dots in their
    // particles' colours, the kept trail image in white.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
}

void initRenderState()
{
    glBindTexture(GL_TEXTURE_2D, kSpriteTextureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is loaded. GL's default minifying filter expects mipmaps, and without them the
    // texture would be incomplete and the sprites drawn untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSpriteTextureSize, kSpriteTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, kSpriteTexture);
    setLastingState();
}
