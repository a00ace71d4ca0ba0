// Which of the GL extensions that set a swap interval a driver offers, read from
// its space-separated extension string.
#pragma once

enum class SwapControl {
    kNone,
    kExt,   // GLX_EXT_swap_control / WGL_EXT_swap_control: per drawable
    kMesa,  // GLX_MESA_swap_control
    kSgi,   // GLX_SGI_swap_control
};

// The preferred extension on GLX.
SwapControl glxSwapControlFor(const char* extensions);
