// The lasting GL state of every frame: depth, alpha test, blending, lines,
// the sprite texture and the fog parameters. Set once, before the main loop.
#pragma once

#include <GL/gl.h>

constexpr GLuint kSpriteTextureName = 10;
constexpr int kSpriteTextureSize = 8;
constexpr int kSpriteTextureBytes = kSpriteTextureSize * kSpriteTextureSize * 4;

// 8 x 8 RGBA texels, row 0 first: a white soft dot with transparent corners.
extern const GLubyte (&kSpriteTexture)[kSpriteTextureBytes];

void initRenderState();
// Linear black fog from 3 to 5 units before the eye, as initRenderState sets it;
// GL_FOG itself is left as it is.
void setFogParameters();
