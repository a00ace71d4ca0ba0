// Asks the GLX driver to swap at most once per display refresh, through whichever
// swap-control extension it offers; without one nothing changes. And the rate of
// that refresh, from XRandR's mode on the window's monitor.
#include <GL/glx.h>
#include <X11/extensions/Xrandr.h>

#include "app/platform.h"
#include "app/swap_control.h"
#include "render/driver_function.h"

namespace {

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalInt = int (*)(int);

}  // namespace

// Needs a current GL context, whose display and drawable it reads, and returns false without one.
// It also returns false when an extension is listed but its function cannot be found.
bool requestSwapInterval(int interval)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0)
        return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    switch (glxSwapControlFor(extensions)) {
    case SwapControl::kExt:
        if (auto set = reinterpret_cast<SwapIntervalExt>(driverFunction("glXSwapIntervalEXT"))) {
            set(display, drawable, interval);
            // The EXT function returns nothing, so having called it counts as taken; the MESA and
            // SGI ones report success as 0.
            return true;
        }
        break;
    case SwapControl::kMesa:
        if (auto set = reinterpret_cast<SwapIntervalInt>(driverFunction("glXSwapIntervalMESA")))
            return set(interval) == 0;
        break;
    case SwapControl::kSgi:
        if (auto set = reinterpret_cast<SwapIntervalInt>(driverFunction("glXSwapIntervalSGI")))
            return set(interval) == 0;
        break;
    case SwapControl::kNone:
        break;
    }
    return false;
}

namespace {

// A mode's refresh from its timings; 0 where the server gives none (a virtual
// server's modes have no dot clock).
double modeRate(const XRRModeInfo& mode)
{
    // For example, a dot clock of 148500000 with totals of 2200 by 1125 gives 60 Hz. Double scan
    // sends each line twice, halving the rate; interlacing sends half the lines per field,
    // doubling it.
    double lines = mode.vTotal;
    if ((mode.modeFlags & RR_DoubleScan) != 0)
        lines *= 2;
    if ((mode.modeFlags & RR_Interlace) != 0)
        lines /= 2;
    // Keeps the division below from a zero divisor.
    if (mode.hTotal == 0 || lines == 0)
        return 0.0;
    return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
}

// A CRTC names its mode only by id; the timings are in the screen's list. An id not found there
// gives 0.
double crtcRate(const XRRScreenResources& resources, const XRRCrtcInfo& crtc)
{
    for (int m = 0; m < resources.nmode; ++m)
        if (resources.modes[m].id == crtc.mode)
            return modeRate(resources.modes[m]);
    return 0.0;
}

}  // namespace

double displayRefreshRate()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    int eventBase = 0;
    int errorBase = 0;
    if (display == nullptr || drawable == 0 || !XRRQueryExtension(display, &eventBase, &errorBase))
        return 0.0;
    // The window's own position may be relative to a window manager's frame, so its middle is
    // translated to root coordinates, in which the CRTCs are placed too.
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0;
    int y = 0;
    if (XGetWindowAttributes(display, drawable, &attributes) == 0 ||
        !XTranslateCoordinates(display, drawable, attributes.root, attributes.width / 2,
                               attributes.height / 2, &x, &y, &child))
        return 0.0;
    // The Current variant returns what the server already knows, without the slow probing of
    // outputs.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, attributes.root);
    if (resources == nullptr)
        return 0.0;
    // The monitor under the window's middle.
    double rate = 0.0;
    // A monitor without a known rate does not end the search, so another showing the same area can
    // still give one.
    for (int c = 0; c < resources->ncrtc && rate == 0.0; ++c) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[c]);
        if (crtc == nullptr)
            continue;
        // Mode 0 marks a CRTC that is switched off. Exclusive far edges give each point to one of
        // two adjoining monitors: with widths of 1920, x 1920 belongs to the second.
        const bool holdsMiddle = crtc->mode != 0 && x >= crtc->x && y >= crtc->y &&
                                 x < crtc->x + static_cast<int>(crtc->width) &&
                                 y < crtc->y + static_cast<int>(crtc->height);
        if (holdsMiddle)
            rate = crtcRate(*resources, *crtc);
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return rate;
}
