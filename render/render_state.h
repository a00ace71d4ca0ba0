// The GL state of the frames. The sprite texture is loaded and what lasts (the
// list of setLastingState) is set once, before the main loop; what a stage of
// a frame draws with, each stage sets for itself when it starts, so that none
// depends on what ran before it.
#pragma once

#include <GL/gl.h>

#include "render/frame_view.h"
#include "render/texture_names.h"

constexpr int kSpriteTextureSize = 8;
constexpr int kSpriteTextureBytes = kSpriteTextureSize * kSpriteTextureSize * 4;

// 8 x 8 RGBA texels, row 0 first: a white soft dot with transparent corners.
extern const GLubyte (&kSpriteTexture)[kSpriteTextureBytes];

// The sprite texture, then the lasting state.
void initRenderState();
// The one list of what lasts through every frame, which no stage sets for
// itself: the alpha test's threshold, smoothed lines 1.5 pixels wide, the fog's
// parameters, back faces culled, textures modulating the vertex colour, and the
// start values of GL's that the frames rely on (counter-clockwise front faces,
// filled polygons, every colour channel written, dithering). The depth range is
// not among them: the scene's stages and the fade each set their own. Nor are
// the clear colour (black) and clear depth (1.0) that the reshape's and the
// fade's clears rely on: GL starts with them, and only the driver's checks
// change the clear colour, between beginDriverCheck and endDriverCheck.
// initRenderState sets the list once; the driver's checks set it again around
// each measurement.
void setLastingState();
// Linear black fog from 3 to 5 units before the eye, as the lasting state has
// it; GL_FOG itself is left as it is.
void setFogParameters();
// GL_FOG on or off as the frame's fogOn says: the one place the user's fog
// switch reaches GL.
void applyViewFog(const FrameView& frame);

// The stages that draw in window pixels (the trails' fade and the kept image):
// an orthographic projection over the frame's window and no modelview transform.
void useWindowPixelView(const FrameView& frame);

// The stages that draw the scene, each depth tested and written, blended by
// alpha and fogged as the user chose, and:
// The reference cube's smoothed lines: untextured, and not alpha-tested, which
// would cut off the faint edges of the smoothing.
void useCubeState(const FrameView& frame);
// The sprites: the sprite texture, texels of little alpha dropped so that they
// leave the depth buffer alone.
void useSpriteState(const FrameView& frame);
