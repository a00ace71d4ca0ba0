#include "render/frame.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include "app/view_state.h"
#include "base/frame_output.h"
#include "base/frame_rest.h"
#include "render/drawn_area.h"
#include "render/frame_rate_line.h"
#include "render/frame_stages.h"
#include "render/frame_state.h"
#include "render/render_state.h"
#include "render/sprite_batch.h"
#include "render/trails/trails.h"
#include "sim/particles.h"

FrameState frameState;

namespace {

void updateProjectionAspect()
{
    if (view.windowHeight != 0)
        frameState.projectionAspect =
            static_cast<double>(view.windowWidth) / static_cast<double>(view.windowHeight);
}

void loadPerspective()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, frameState.projectionAspect, kNearPlane, kFarPlane);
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

}  // namespace

void onReshape(int width, int height)
{
    view.windowWidth = width;
    view.windowHeight = height;
    updateProjectionAspect();
    loadPerspective();
    glViewport(0, 0, width, height);
    probeTrailDriverOnce(width, height);
    // The trails start afresh after every resize, from black, without a swap
    // of their own: a window dragged larger reshapes every few milliseconds,
    // and a swap here would show a black frame beside each of the cloud's.
    glClear(GL_COLOR_BUFFER_BIT);
    startTrails(width, height);
    forgetFrameRateLine();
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

void drawSceneAndSwap(SpriteStage drawSprites)
{
    setCamera();
    frameState.drawnThisFrame.boxes.clear();
    frameState.drawnThisFrame.wholeWindow = false;
    if (view.showBox)
        drawReferenceCube(frameState.drawnThisFrame);
    drawSprites(frameState.drawnThisFrame);
    markDrawn(frameState.drawnThisFrame);
    saveTrailImage();
    drawFrameRateLine();
    swapFrameBuffers();
}

void drawShippedFrame()
{
    eraseFrameRateLine();
    restoreTrailImage();
    fadeTrails();
    drawSceneAndSwap(drawSpritesBatched);
}

void onDisplay()
{
    drawShippedFrame();
    frameDrawn(framesUntilPictureSettles());
}
