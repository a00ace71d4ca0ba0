// Which of the GL extensions that set a swap interval a driver offers, read from
// its space-separated extension string.
#pragma once

enum class SwapControl {
    none,
    ext,   // GLX_EXT_swap_control / WGL_EXT_swap_control: per drawable
    mesa,  // GLX_MESA_swap_control
    sgi,   // GLX_SGI_swap_control
};

// True when `extensions` lists `name` as a whole word (no prefix matches).
bool hasExtension(const char* extensions, const char* name);
// The preferred extension on GLX.
SwapControl glxSwapControlFor(const char* extensions);
