// Finding, describing and restyling the main window on X11. The calls go through
// GLUT's own connection (the current GL context's display), so they are ordered
// after the requests that created the window.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/platform.h"
#include "app/x11_window_description.h"
#include "app/x11_watch.h"
#include "app/window_icon.h"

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

bool hasWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &remaining, &data);
    const bool present = status == Success && count == 1;
    if (data != nullptr)
        XFree(data);
    return present;
}

void setCardinals(Display* display, Window window, const char* property, const long* values, int count)
{
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

// Until the window manager has put it on the screen, it can be given neither the
// focus nor the keyboard; it gets there within moments, or not at all.
bool waitUntilViewable(Display* display, Window window)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0)
            return false;
        if (attributes.map_state == IsViewable)
            return true;
        usleep(20000);
    }
    return false;
}

// GLUT maps its window as it creates it, and a window manager reads the class
// once, when it takes a window on: withdrawn and mapped again, the window is
// taken on anew, class and all. Without a window manager nothing needs it.
void showAgainUnderWindowManager(Display* display, Window window)
{
    if (!hasWindowManager(display))
        return;
    XWithdrawWindow(display, window, DefaultScreen(display));
    XSync(display, False);
    XMapWindow(display, window);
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

void takeFocusUnlessHeld(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (focus != nullptr && focus->focus != window)
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    std::free(focus);
    xcb_flush(connection);
}

// Takes the focus back whenever it goes elsewhere while the window stands on top
// and uncovered: a window manager gives it to each window that opens, also
// beneath ours. A grab is never fought: the focus that leaves as someone grabs the
// keyboard (a screen locker, the window manager's own keys) or moves while they
// hold it stays where it went, and so does any that moves while something covers
// ours (a screen-saver daemon's window); once ours is uncovered again it takes the
// focus back.
void keepFocusOn(xcb_connection_t* connection, xcb_window_t window)
{
    bool uncovered = true;  // placed on top just now
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_VISIBILITY_NOTIFY) {
            const auto* visibility = reinterpret_cast<xcb_visibility_notify_event_t*>(event);
            uncovered = visibility->state == XCB_VISIBILITY_UNOBSCURED;
            if (uncovered)
                takeFocusUnlessHeld(connection, window);
        } else if (type == XCB_FOCUS_OUT) {
            const auto* focus = reinterpret_cast<xcb_focus_out_event_t*>(event);
            if (focus->mode == XCB_NOTIFY_MODE_NORMAL && uncovered)
                takeFocusUnlessHeld(connection, window);
        }
        std::free(event);
    }
}

// The focus changes of the window come to a thread of their own: GLUT's loop
// knows nothing of them, and sleeps itself while the window is covered.
void watchFocus(Display* display, Window window)
{
    watchWindowEvents(display, window, XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_VISIBILITY_CHANGE,
                      keepFocusOn);
}

}  // namespace

WindowHandle findOwnTopLevelWindow(const char* title)
{
    // GLUT's window is the drawable of the current GL context: ours, whatever
    // other windows carry the same title.
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0 || !hasTitle(display, drawable, title))
        return 0;
    return static_cast<WindowHandle>(drawable);
}

void describeX11Window(Display* display, Window window)
{
    char name[] = "nimbral";
    char windowClass[] = "Nimbral";
    XClassHint classHint{name, windowClass};
    XSetClassHint(display, window, &classHint);
    const long pid = static_cast<long>(getpid());
    setCardinals(display, window, "_NET_WM_PID", &pid, 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* hosts[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(hosts, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    // Format-32 properties travel as longs in Xlib, whatever the size of a long.
    const std::vector<long> icon(std::begin(kWindowIcon), std::end(kWindowIcon));
    setCardinals(display, window, "_NET_WM_ICON", icon.data(), static_cast<int>(icon.size()));
}

void describeTopLevelWindow(WindowHandle handle)
{
    Display* display = windowDisplay();
    if (display == nullptr || handle == 0)
        return;
    const Window window = static_cast<Window>(handle);
    describeX11Window(display, window);
    showAgainUnderWindowManager(display, window);
    XFlush(display);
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
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
}

void keepKeyboard(WindowHandle handle)
{
    Display* display = windowDisplay();
    if (display == nullptr || handle == 0)
        return;
    const Window window = static_cast<Window>(handle);
    if (!waitUntilViewable(display, window))
        return;
    // No grab: a screen locker must be able to take the keyboard at any time.
    watchFocus(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

void coverOtherMonitors(WindowHandle /*window*/)
{
    // The window covers the whole X screen, and with it every monitor; a
    // screen-saver daemon runs one saver per monitor itself.
}
