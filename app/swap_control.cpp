/*
 * Searches the extension string for three names in a fixed order and returns at the first match,
 * so a driver offering both EXT and SGI yields kExt.
 */
#include "app/swap_control.h"

#include "render/gl_extensions.h"

SwapControl glxSwapControlFor(const char* extensions)
{
    if (hasExtension(extensions, "GLX_EXT_swap_control"))
        return SwapControl::kExt;
    if (hasExtension(extensions, "GLX_MESA_swap_control"))
        return SwapControl::kMesa;
    if (hasExtension(extensions, "GLX_SGI_swap_control"))
        return SwapControl::kSgi;
    return SwapControl::kNone;
}
