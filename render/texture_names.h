// The program's texture objects, named by the program itself rather than by
// glGenTextures: the sprite image and the trails' kept image are the only two.
#pragma once

#include <GL/gl.h>

constexpr GLuint kSpriteTextureName = 10;
constexpr GLuint kTrailTextureName = 11;
