// Asks the GLX driver to swap at most once per display refresh, through whichever
// swap-control extension it offers; without one nothing changes.
#include <GL/glx.h>

#include "app/platform.h"
#include "app/swap_control.h"
#include "render/driver_function.h"

namespace {

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalInt = int (*)(int);

}  // namespace

void requestSwapInterval(int interval)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0)
        return;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    switch (glxSwapControlFor(extensions)) {
    case SwapControl::kExt:
        if (auto set = reinterpret_cast<SwapIntervalExt>(driverFunction("glXSwapIntervalEXT")))
            set(display, drawable, interval);
        break;
    case SwapControl::kMesa:
        if (auto set = reinterpret_cast<SwapIntervalInt>(driverFunction("glXSwapIntervalMESA")))
            set(interval);
        break;
    case SwapControl::kSgi:
        if (auto set = reinterpret_cast<SwapIntervalInt>(driverFunction("glXSwapIntervalSGI")))
            set(interval);
        break;
    case SwapControl::kNone:
        break;
    }
}
