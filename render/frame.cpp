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

// A window of this size, with the view's rotation and switches as they stand.
FrameView frameViewOf(int width, int height)
{
    FrameView frame;
    frame.width = width;
    frame.height = height;
    frame.rotationX = view.rotationX;
    frame.rotationY = view.rotationY;
    frame.showBox = view.showBox;
    frame.fogOn = view.fogOn;
    return frame;
}

void updateProjectionAspect(const FrameView& frame)
{
    if (frame.height != 0)
        frameState.projectionAspect = static_cast<double>(frame.width) / static_cast<double>(frame.height);
}

void loadPerspective()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, frameState.projectionAspect, kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
}

void drawReferenceCube(const FrameView& frame, DrawnArea& drawn)
{
    useCubeState(frame);
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    glutWireCube(1.0);
    constexpr float h = 0.5f;
    const ScenePoint corners[] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                  {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    drawn.boxes.push_back(projectedBounds(currentSceneToWindow(frame), corners, 8, kLineMarginPixels));
}

}  // namespace

FrameView frameViewNow()
{
    return frameViewOf(view.windowWidth, view.windowHeight);
}

void onReshape(int width, int height)
{
    view.windowWidth = width;
    view.windowHeight = height;
    const FrameView frame = frameViewOf(width, height);
    updateProjectionAspect(frame);
    loadPerspective();
    glViewport(0, 0, width, height);
    probeTrailDriverOnce(frame);
    // The trails start afresh after every resize, from black, without a swap
    // of their own: a window dragged larger reshapes every few milliseconds,
    // and a swap here would show a black frame beside each of the cloud's.
    glClear(GL_COLOR_BUFFER_BIT);
    startTrails(width, height);
    forgetFrameRateLine();
    pictureChanged();
}

void setCamera(const FrameView& frame)
{
    updateProjectionAspect(frame);
    loadPerspective();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -kCameraDistance);
    glRotated(static_cast<double>(frame.rotationX), 1.0, 0.0, 0.0);
    glRotated(static_cast<double>(frame.rotationY), 0.0, 1.0, 0.0);
}

void drawSceneAndSwap(const FrameView& frame, SpriteStage drawSprites)
{
    setCamera(frame);
    frameState.drawnThisFrame.boxes.clear();
    frameState.drawnThisFrame.wholeWindow = false;
    if (frame.showBox)
        drawReferenceCube(frame, frameState.drawnThisFrame);
    drawSprites(frame, frameState.drawnThisFrame);
    markDrawn(frameState.drawnThisFrame);
    saveTrailImage();
    drawFrameRateLine(frame);
    swapFrameBuffers();
}

void drawShippedFrame(const FrameView& frame)
{
    eraseFrameRateLine(frame);
    restoreTrailImage(frame);
    fadeTrails(frame);
    drawSceneAndSwap(frame, drawSpritesBatched);
}

void onDisplay()
{
    drawShippedFrame(frameViewNow());
    frameDrawn(framesUntilPictureSettles());
}
