/*
 * Draws one whole frame, either through the shipped path or as a slow reference that issues every
 * sprite with its own matrix push and quad. The reference takes the view once, removes the old
 * frame-rate line, brings back and fades the trails, then passes drawSpritesOneByOne to
 * drawSceneAndSwap as its sprite stage.
 */
#include "render/frame_testing.h"

#include <GL/gl.h>

#include "render/drawn_area.h"
#include "render/frame.h"
#include "render/frame_rate_line.h"
#include "render/frame_stages.h"
#include "render/render_state.h"
#include "render/sprite_batch.h"
#include "render/trails/trails.h"
#include "render/trails/trails_testing.h"
#include "sim/particles.h"

namespace {

// The reference's sprites: their pixels are not worked out, so the whole
// window counts as drawn.
void drawSpritesOneByOne(const FrameView& frame, DrawnArea& drawn)
{
    useSpriteState(frame);
    for (int i = 0; i < kParticleCount; ++i) {
        const Particle& particle = particles[i];
        glColor3f(particle.vx * particle.vy * particle.vz * kRedFactor, particle.mass, 1.0f - particle.mass);
        glPushMatrix();
        glTranslatef(particle.x, particle.y, particle.z);
        // The camera turns about x, then y, so undoing y before x cancels it exactly: the quad
        // faces the viewer while its centre stays at the particle.
        glRotatef(-frame.rotationY, 0.0f, 1.0f, 0.0f);
        glRotatef(-frame.rotationX, 1.0f, 0.0f, 0.0f);
        const float halfSize = kSpriteHalfSizeFactor * particle.mass;
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(-halfSize, -halfSize, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(halfSize, -halfSize, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(halfSize, halfSize, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(-halfSize, halfSize, 0.0f);
        glEnd();
        glPopMatrix();
    }
    drawn.wholeWindow = true;
}

}  // namespace

void drawFrame(SpriteDrawing sprites)
{
    const FrameView frame = frameViewNow();
    if (sprites == SpriteDrawing::kBatched) {
        drawShippedFrame(frame);
        return;
    }
    // The line goes first, while its pixels are as they were drawn; after a fade, a second XOR
    // would no longer restore them.
    eraseFrameRateLine(frame);
    restoreTrailImage(frame);
    fadeTrailsOverWholeWindow(frame);
    drawSceneAndSwap(frame, drawSpritesOneByOne);
}
