#include "render/trails/driver_check.h"

#include <GL/gl.h>

#include "render/render_state.h"

namespace {

// Mesa's llvmpipe does not always put the current colour back with the rest of
// the attributes (with lighting on, after a read of pixels): kept here too.
GLfloat callersColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Client arrays the sprites use, and the rest GL has: a draw call of the
// measurement must take its colour and coordinates from nowhere but itself.
constexpr GLenum kClientArrays[] = {GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY,
                                    GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY,     GL_VERTEX_ARRAY};

// Switches that the frames never turn on, in GL's core since 1.1.
constexpr GLenum kOffSwitches[] = {GL_SCISSOR_TEST, GL_STENCIL_TEST,    GL_COLOR_LOGIC_OP, GL_LIGHTING,
                                   GL_TEXTURE_1D,   GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH, GL_POINT_SMOOTH,
                                   GL_CLIP_PLANE0,  GL_CLIP_PLANE1,     GL_CLIP_PLANE2,    GL_CLIP_PLANE3,
                                   GL_CLIP_PLANE4,  GL_CLIP_PLANE5};

void setFrameBufferState(const FrameView& frame)
{
    glViewport(0, 0, frame.width, frame.height);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    for (GLenum capability : kOffSwitches)
        glDisable(capability);
    setLastingState();
    // The fog switched as the frames' scene has it; the fade's own state then
    // turns it off, as in the frames.
    applyViewFog(frame);
}

constexpr GLenum kPixelStoreZeros[] = {GL_PACK_ROW_LENGTH,  GL_PACK_SKIP_ROWS,     GL_PACK_SKIP_PIXELS,
                                       GL_PACK_SWAP_BYTES,  GL_PACK_LSB_FIRST,     GL_UNPACK_ROW_LENGTH,
                                       GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SWAP_BYTES,
                                       GL_UNPACK_LSB_FIRST};
constexpr GLenum kPixelScales[] = {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE};
constexpr GLenum kPixelBiases[] = {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS};

void setPlainPixelTransfer()
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (GLenum pname : kPixelStoreZeros)
        glPixelStorei(pname, 0);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (GLenum scale : kPixelScales)
        glPixelTransferf(scale, 1.0f);
    for (GLenum bias : kPixelBiases)
        glPixelTransferf(bias, 0.0f);
    glPixelZoom(1.0f, 1.0f);
}

}  // namespace

void beginDriverCheck(const FrameView& frame)
{
    glGetFloatv(GL_CURRENT_COLOR, callersColour);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    for (GLenum array : kClientArrays)
        glDisableClientState(array);
    setFrameBufferState(frame);
    setPlainPixelTransfer();
}

void endDriverCheck()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glColor4fv(callersColour);
}
