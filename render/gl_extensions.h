// Reading the space-separated extension strings of GL, GLX and WGL, and GL's
// version string.
#pragma once

// True when `extensions` lists `name` as a whole word: a name that merely
// begins or ends another one (GLX_EXT_swap_control in GLX_EXT_swap_control_tear)
// does not count.
bool hasExtension(const char* extensions, const char* name);

// True when a GL_VERSION string ("major.minor[.release] [vendor text]") names
// at least this version; false for no string.
bool glVersionAtLeast(const char* version, int major, int minor);

// The name of the blend-colour function that a context of this GL_VERSION and
// GL_EXTENSIONS string promises: core from 1.4 and in the imaging subset
// ("glBlendColor"), or from GL_EXT_blend_color ("glBlendColorEXT"); null where
// neither promises one.
const char* blendColourFunctionName(const char* version, const char* extensions);
