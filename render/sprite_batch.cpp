/*
 * Draws every particle's sprite as a quad facing the camera, all from one static vertex array, and
 * reports where the quads fall in the window. drawSpritesBatched turns the frame's rotation into
 * two axes, spans each quad by them around its particle, issues the quads in one call and then
 * projects the same vertices into boxes. Each call overwrites the shared array.
 */
#include "render/sprite_batch.h"

#include <cmath>

#include "render/drawn_area.h"
#include "render/render_state.h"
#include "sim/particles.h"

namespace {

constexpr int kVerticesPerSprite = 4;

SpriteVertex spriteVertices[kParticleCount * kVerticesPerSprite];

// GL clamps a colour to [0, 1]; doing it here keeps that independent of how a
// driver treats colour arrays. A NaN product shows no red.
float clampedColour(float value)
{
    // Comparisons with NaN are false, so NaN falls through to 0; testing for value < 0 first and
    // returning value last would let it pass.
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

void addSpriteBoxes(const FrameView& frame, const SpriteVertex* vertices, DrawnArea& drawn)
{
    const SceneToWindow toWindow = currentSceneToWindow(frame);
    for (int i = 0; i < kParticleCount; ++i) {
        ScenePoint corners[kVerticesPerSprite];
        for (int corner = 0; corner < kVerticesPerSprite; ++corner) {
            const SpriteVertex& vertex = vertices[i * kVerticesPerSprite + corner];
            corners[corner] = ScenePoint{vertex.x, vertex.y, vertex.z};
        }
        // Appends one box per particle and clears nothing, so boxes already in the list stay.
        drawn.boxes.push_back(projectedBounds(toWindow, corners, kVerticesPerSprite, kPolygonMarginPixels));
    }
}

}  // namespace

BillboardAxes billboardAxes(float rotationXDegrees, float rotationYDegrees)
{
    // The scene turns by Rx(a) Ry(b); its inverse is the transpose, whose first
    // two columns are the first two rows of Rx(a) Ry(b).
    const double degree = std::acos(-1.0) / 180.0;
    const double a = static_cast<double>(rotationXDegrees) * degree;
    const double b = static_cast<double>(rotationYDegrees) * degree;
    const double sa = std::sin(a), ca = std::cos(a);
    const double sb = std::sin(b), cb = std::cos(b);
    // With no turn the axes are (1, 0, 0) and (0, 1, 0). Turned 90 degrees about y alone, right
    // becomes (0, 0, 1), the scene direction that the camera's rotation carries onto the screen's
    // x axis. Both have unit length, so halfSize alone sets the sprite's size.
    return BillboardAxes{static_cast<float>(cb), 0.0f,
                         static_cast<float>(sb), static_cast<float>(sa * sb),
                         static_cast<float>(ca), static_cast<float>(-sa * cb)};
}

void fillSpriteVertices(SpriteVertex* vertices, const BillboardAxes& axes)
{
    // Corners in the order of the reference quad: (-s,-s), (s,-s), (s,s), (-s,s).
    constexpr float kCornerRight[kVerticesPerSprite] = {-1.0f, 1.0f, 1.0f, -1.0f};
    constexpr float kCornerUp[kVerticesPerSprite] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (int i = 0; i < kParticleCount; ++i) {
        const Particle& particle = particles[i];
        // Velocity components of 0.004 each give 6.4e-8 * 1e7 = 0.64; a negative product, from one
        // or three negative components, shows no red.
        const float red = clampedColour(particle.vx * particle.vy * particle.vz * kRedFactor);
        const float green = clampedColour(particle.mass);
        const float blue = clampedColour(1.0f - particle.mass);
        const float halfSize = kSpriteHalfSizeFactor * particle.mass;
        const float rightX = halfSize * axes.rightX, rightY = halfSize * axes.rightY,
                    rightZ = halfSize * axes.rightZ;
        const float upX = halfSize * axes.upX, upY = halfSize * axes.upY, upZ = halfSize * axes.upZ;
        // Seen from the camera the corners run counter-clockwise, which the lasting state's
        // culling keeps; in reverse order the sprites would vanish.
        for (int corner = 0; corner < kVerticesPerSprite; ++corner) {
            const float r = kCornerRight[corner];
            const float u = kCornerUp[corner];
            vertices[i * kVerticesPerSprite + corner] = SpriteVertex{r > 0.0f ? 1.0f : 0.0f,
                                                                     u > 0.0f ? 1.0f : 0.0f,
                                                                     red,
                                                                     green,
                                                                     blue,
                                                                     particle.x + r * rightX + u * upX,
                                                                     particle.y + r * rightY + u * upY,
                                                                     particle.z + r * rightZ + u * upZ};
        }
    }
}

void drawSpritesBatched(const FrameView& frame, DrawnArea& drawn)
{
    useSpriteState(frame);
    fillSpriteVertices(spriteVertices, billboardAxes(frame.rotationX, frame.rotationY));
    // This format fixes the layout of SpriteVertex: two texture coordinates, three colours, three
    // position values, tightly packed. Reordering or adding a member would make GL misread the
    // array. The call also enables the three client arrays that are disabled below.
    glInterleavedArrays(GL_T2F_C3F_V3F, 0, spriteVertices);
    glDrawArrays(GL_QUADS, 0, kParticleCount * kVerticesPerSprite);
    // Leave the client state as GL starts.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    addSpriteBoxes(frame, spriteVertices, drawn);
}
