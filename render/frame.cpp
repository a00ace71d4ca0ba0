#include "render/frame.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include "app/frame_output.h"
#include "app/frame_rest.h"
#include "app/view_state.h"
#include "render/drawn_area.h"
#include "render/render_state.h"
#include "render/sprite_batch.h"
#include "render/trails/trails.h"
#include "sim/particles.h"

namespace {

// The aspect ratio of the last window with a height; a window of height 0 keeps it
// instead of dividing by zero.
double projectionAspect = 800.0 / 600.0;

// Kept from frame to frame so that reporting allocates nothing once warm.
DrawnArea drawnThisFrame;

void updateProjectionAspect()
{
    if (view.windowHeight != 0)
        projectionAspect = static_cast<double>(view.windowWidth) / static_cast<double>(view.windowHeight);
}

void loadPerspective()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, projectionAspect, kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
}

void drawReferenceCube(DrawnArea& drawn)
{
    useCubeState();
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    glutWireCube(1.0);
    constexpr float h = 0.5f;
    const ScenePoint corners[] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                  {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    drawn.boxes.push_back(projectedBounds(currentSceneToWindow(), corners, 8, kLineMarginPixels));
}

// The reference's sprites: their pixels are not worked out, so the whole
// window counts as drawn.
void drawSpritesOneByOne(DrawnArea& drawn)
{
    useSpriteState();
    for (int i = 0; i < kParticleCount; ++i) {
        const Particle& particle = particles[i];
        glColor3f(particle.vx * particle.vy * particle.vz * kRedFactor, particle.mass,
                  1.0f - particle.mass);
        glPushMatrix();
        glTranslatef(particle.x, particle.y, particle.z);
        glRotatef(-view.rotationY, 0.0f, 1.0f, 0.0f);
        glRotatef(-view.rotationX, 1.0f, 0.0f, 0.0f);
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

void onReshape(int width, int height)
{
    view.windowWidth = width;
    view.windowHeight = height;
    updateProjectionAspect();
    loadPerspective();
    glViewport(0, 0, width, height);
    probeTrailDriverOnce(width, height);
    // Both buffers start black, so the trails start afresh after every resize.
    glClear(GL_COLOR_BUFFER_BIT);
    swapFrameBuffers();
    glClear(GL_COLOR_BUFFER_BIT);
    swapFrameBuffers();
    startTrails(width, height);
    pictureChanged();
}

void setCamera()
{
    updateProjectionAspect();
    loadPerspective();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -kCameraDistance);
    glRotated(static_cast<double>(view.rotationX), 1.0, 0.0, 0.0);
    glRotated(static_cast<double>(view.rotationY), 0.0, 1.0, 0.0);
}

void drawFrame(SpriteDrawing sprites)
{
    const bool reference = sprites == SpriteDrawing::kOneByOne;
    restoreTrailImage();
    if (reference)
        fadeTrailsOverWholeWindow();
    else
        fadeTrails();
    setCamera();
    drawnThisFrame.boxes.clear();
    drawnThisFrame.wholeWindow = false;
    if (view.showBox)
        drawReferenceCube(drawnThisFrame);
    if (reference)
        drawSpritesOneByOne(drawnThisFrame);
    else
        drawSpritesBatched(drawnThisFrame);
    markDrawn(drawnThisFrame);
    saveTrailImage();
    swapFrameBuffers();
}

void onDisplay()
{
    drawFrame(SpriteDrawing::kBatched);
    frameDrawn(framesUntilPictureSettles());
}
