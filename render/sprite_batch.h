// The 500 sprites in one draw call: the same quads, colours and order as
// the reference frame (SpriteDrawing::kOneByOne, render/frame_testing.h), with the
// billboard corners worked out here instead of by a matrix push, two rotations
// and a pop per sprite.
#pragma once

#include <GL/gl.h>

// A sprite's red: its particle's three velocity components multiplied, times this.
constexpr float kRedFactor = 1e7f;
// A sprite's half size: its particle's mass times this.
constexpr float kSpriteHalfSizeFactor = 0.01f;

struct SpriteVertex {
    GLfloat s, t;
    GLfloat red, green, blue;
    GLfloat x, y, z;
};

// The camera's right and up directions in scene coordinates: a sprite spanned
// by them faces the viewer, as the inverse rotations of the reference make it.
struct BillboardAxes {
    float rightX, rightY, rightZ;
    float upX, upY, upZ;
};

BillboardAxes billboardAxes(float rotationXDegrees, float rotationYDegrees);
// The four vertices of every particle's sprite, in index order.
void fillSpriteVertices(SpriteVertex* vertices, const BillboardAxes& axes);
struct DrawnArea;
struct FrameView;

// Needs the camera of setCamera as the modelview matrix, like the reference
// frame's sprites; sets the rest of the state it draws with, and adds each
// sprite's pixels to `drawn`.
void drawSpritesBatched(const FrameView& frame, DrawnArea& drawn);
