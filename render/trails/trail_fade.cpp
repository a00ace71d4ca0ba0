#include "render/trails/trail_fade.h"

#include "render/render_state.h"

// GL 1.4 and the imaging subset; the headers of some systems stop at 1.1.
#ifndef GL_CONSTANT_COLOR
#define GL_CONSTANT_COLOR 0x8001
#endif

namespace {

using BlendColour = void(APIENTRY*)(GLclampf, GLclampf, GLclampf, GLclampf);

void useFadeBlend(const FadeWay& way)
{
    glEnable(GL_BLEND);
    if (way.blend == FadeBlend::kConstantColour && way.setBlendColour != nullptr) {
        // The image times the kept share, channel by channel; the source
        // colour takes no part.
        const GLclampf kept = way.keptShare;
        reinterpret_cast<BlendColour>(way.setBlendColour)(kept, kept, kept, kept);
        glBlendFunc(GL_ZERO, GL_CONSTANT_COLOR);
        return;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, kFadeAlpha);
}

void drawFadeTiles(const FadeTileSet& tiles, int pointTileSize)
{
    drawFadePoints(tiles.centres, pointTileSize);
    drawFadeRectangles(tiles.corners);
}

// The fade of the tiles the last frame drew into also puts their depth back:
// written wherever it lands, at a depth range of 1 to 1, exactly the value a
// clear writes.
void useDepthRestoringFade()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthRange(1.0, 1.0);
    glDepthMask(GL_TRUE);
}

}  // namespace

void beginFade(const FrameView& frame, const FadeWay& way)
{
    useWindowPixelView(frame);
    glDepthMask(GL_FALSE);
    // The fade darkens every pixel it covers, whatever depth the pixel holds:
    // not testing it spares the driver a depth read per pixel.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    useFadeBlend(way);
}

void drawFadeRectangles(const std::vector<int>& corners)
{
    if (corners.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_INT, 0, corners.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawFadePoints(const std::vector<float>& centres, int size)
{
    if (centres.empty())
        return;
    glPointSize(static_cast<float>(size));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, centres.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(centres.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
    glPointSize(1.0f);
}

namespace {

// Every pixel's depth cleared and faded.
void fadeWholeWindow(const FrameView& frame, const FadeWay& way)
{
    // A clear writes only the depth the mask lets through.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    beginFade(frame, way);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(frame.width, 0);
    glVertex2i(frame.width, frame.height);
    glVertex2i(0, frame.height);
    glEnd();
}

}  // namespace

void drawTrailFade(const FrameView& frame, const TrailFadePlan& plan)
{
    if (plan.wholeWindow) {
        fadeWholeWindow(frame, plan.way);
        return;
    }
    // Depth is below 1.0 only where the last frame drew, in tiles it marked:
    // only those get the depth back, from the fade itself. The older tiles are
    // faded in colour alone, which costs llvmpipe about a third less a pixel.
    beginFade(frame, plan.way);
    drawFadeTiles(plan.older, plan.pointTileSize);
    useDepthRestoringFade();
    drawFadeTiles(plan.lastFrame, plan.pointTileSize);
}
