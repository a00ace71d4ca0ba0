// Finding and restyling the main window on X11. The calls go through GLUT's own
// connection (the current GL context's display), so they are ordered after the
// requests that created the window.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "app/platform.h"

namespace {

Display* windowDisplay()
{
    static Display* ownConnection = nullptr;
    if (Display* glutConnection = glXGetCurrentDisplay())
        return glutConnection;
    if (ownConnection == nullptr)
        ownConnection = XOpenDisplay(nullptr);
    return ownConnection;
}

bool hasTitle(Display* display, Window window, const char* title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr)
        return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// Depth-first over the tree: under a window manager the client window sits
// inside a frame window, so a top-level window need not be a child of the root.
Window findByTitle(Display* display, Window parent, const char* title, int depth)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &childCount) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < childCount && found == 0; ++i) {
        if (hasTitle(display, children[i], title))
            found = children[i];
        else if (depth > 0)
            found = findByTitle(display, children[i], title, depth - 1);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool hasWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &remaining, &data);
    const bool present = status == Success && count == 1;
    if (data != nullptr)
        XFree(data);
    return present;
}

void requestAbove(Display* display, Window window)
{
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    if (hasWindowManager(display)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
        event.xclient.data.l[1] = static_cast<long>(above);
        event.xclient.data.l[3] = 1;  // from a normal application
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        // Without a window manager the property is only a record; the stacking
        // order is what keeps the window on top.
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&above), 1);
    }
    XRaiseWindow(display, window);
}

}  // namespace

WindowHandle findTopLevelWindow(const char* title)
{
    Display* display = windowDisplay();
    if (display == nullptr)
        return 0;
    XSync(display, False);
    return findByTitle(display, DefaultRootWindow(display), title, 2);
}

void stripWindowFrame(WindowHandle handle)
{
    Display* display = windowDisplay();
    if (display == nullptr || handle == 0)
        return;
    struct MotifHints {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } hints{2, 0, 0, 0, 0};  // flags: decorations given; decorations: none
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, static_cast<Window>(handle), motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), 5);
    XFlush(display);
}

void placeWindowOnTop(WindowHandle handle, int width, int height)
{
    Display* display = windowDisplay();
    if (display == nullptr || handle == 0 || width <= 0 || height <= 0)
        return;
    const Window window = static_cast<Window>(handle);
    requestAbove(display, window);
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XFlush(display);
}
