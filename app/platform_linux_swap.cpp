// Asks the GLX driver to swap at most once per display refresh, through whichever
// swap-control extension it offers; without one nothing changes.
#include <GL/glx.h>

#include "app/platform.h"
#include "app/swap_control.h"

namespace {

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalInt = int (*)(int);

// The lookup can return an address even for a function the driver lacks, so a result that is not
// null proves nothing; the choice made from the extension list has to come first.
void* glxFunction(const char* name)
{
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

void requestSwapInterval(int interval)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // Without a GL context current on this thread there is no drawable to pace.
    if (display == nullptr || drawable == 0)
        return;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    switch (glxSwapControlFor(extensions)) {
    case SwapControl::kExt:
        // This function sets the interval of the drawable it is given; the MESA and SGI ones take
        // just the number and act on the current context.
        if (auto set = reinterpret_cast<SwapIntervalExt>(glxFunction("glXSwapIntervalEXT")))
            set(display, drawable, interval);
        break;
    case SwapControl::kMesa:
        if (auto set = reinterpret_cast<SwapIntervalInt>(glxFunction("glXSwapIntervalMESA")))
            set(interval);
        break;
    case SwapControl::kSgi:
        if (auto set = reinterpret_cast<SwapIntervalInt>(glxFunction("glXSwapIntervalSGI")))
            set(interval);
        break;
    case SwapControl::kNone:
        break;
    }
}
