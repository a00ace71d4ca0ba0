// Drawing into a host's window on X11. The host's visual is often not one that
// GL can use (a daemon without a GL visual gives its savers the screen's default
// one), so the frames go to a child window of a GL visual that covers the host's
// window and follows its size (up to what can be drawn, see fitChildToHost in
// app/host_window_loop.h). It selects no input, so the host's keys, pointer and
// cursor stay the host's.
// The root window is drawn on itself where its visual allows (the classic
// hacks' -root): a child there would stand above the user's windows.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "app/host_window.h"
#include "app/host_window_loop.h"
#include "app/x11_lost_display.h"
#include "app/x11_watch.h"
#include "base/frame_rest.h"
#include "base/process_end.h"

namespace {

using Clock = HostClock;

// The host's window on X, one process-wide value; each field starts at its
// start value.
struct X11HostWindow {
    Display* display = nullptr;
    // The display named on the command line, or nullptr for DISPLAY's.
    const char* namedDisplay = nullptr;
    Window host = 0;
    // Where the frames go: a child of the host's, or the root window itself.
    Window child = 0;
    // Drawn on the root window itself, as the classic hacks do: behind every
    // other window, so that the user's windows stay as they were.
    bool onTheRoot = false;
    // Errors come when the host destroys its window while we still draw into it; they
    // are expected, so they are noted instead of printed.
    bool errorSeen = false;
    // Wakes the loop's wait when a signal ends a drawing on the root; -1 where unused.
    int signalPipe[2] = {-1, -1};
};
X11HostWindow x11Host;

// The signal that ends a drawing on the root, once the frame under way is done;
// 0 for none yet. Set by a signal handler, so kept apart from x11Host as the
// one type a handler may write.
volatile std::sig_atomic_t endingSignal = 0;

int noteXError(Display*, XErrorEvent*)
{
    x11Host.errorSeen = true;
    return 0;
}

// Ends at once, without the library's teardown: there is nothing to save, and the
// GL driver's clean-up would wait on a window that may be gone already.
[[noreturn]] void endAtOnce()
{
    endProgram(0, ProgramEnd::kAtOnce);
}

// The X server went away (it ended, or the connection broke): that is no end a
// host asked for, so it ends with status 1, as GLUT's own window does.
int endOnIoError(Display*)
{
    endOnLostDisplay(hostDisplayName());
}

// The host's window is gone. A server that ends destroys its windows as well,
// so a round trip tells a host that closed its window from a display that went
// away: it fails on a lost connection, through endOnIoError.
[[noreturn]] void endAsTheHostsWindowWent()
{
    XSync(x11Host.display, False);
    endAtOnce();
}

// A host's signal ends the process at once, however busy the loop is, and by
// that signal: a host that ends its saver with SIGTERM takes an exit of its own
// (even with status 0) for a crash, and the screen-saver daemon logs it as one.
// The standard action does exactly that; it is set again in case whoever started
// us left a signal ignored.
void endOnSignals()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &standard, nullptr);
}

// On the root window the picture would stay after the end, where the user's
// desktop was: there a host's signal first gives the root its background
// again. The handler only notes the signal and wakes the loop (through a pipe
// that the loop's wait watches with the connection); the loop then clears the
// root and ends by that signal (endOnHostSignal). The handler is reset as it
// runs, so a second signal ends at once, whatever the loop is doing.
void noteEndingSignal(int signal)
{
    endingSignal = signal;
    const char byte = 0;
    const ssize_t written = write(x11Host.signalPipe[1], &byte, 1);
    static_cast<void>(written);  // a full pipe has woken the loop already
}

void restoreTheRootOnSignals()
{
    if (pipe2(x11Host.signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // the signals end us at once, as in a host's window
    struct sigaction noted {};
    noted.sa_handler = noteEndingSignal;
    noted.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&noted.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &noted, nullptr);
}

// A write to a connection whose server has ended raises SIGPIPE, whose standard
// action ends the process by that signal and without a word. The drawing loop
// writes every frame, so it may learn of the end that way before any read does:
// with the signal ignored the write fails instead, and the X library reports the
// lost connection as it does every other (endOnIoError).
void failWritesToAGoneServer()
{
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    sigaction(SIGPIPE, &ignored, nullptr);
}

bool windowAttributes(Window window, XWindowAttributes& attributes)
{
    return XGetWindowAttributes(x11Host.display, window, &attributes) != 0;
}

int configValue(XVisualInfo& visual, int attribute)
{
    int value = 0;
    return glXGetConfig(x11Host.display, &visual, attribute, &value) == 0 ? value : 0;
}

bool drawsWithGl(XVisualInfo& visual)
{
    return configValue(visual, GLX_USE_GL) != 0 && configValue(visual, GLX_RGBA) != 0 &&
           configValue(visual, GLX_DOUBLEBUFFER) != 0 && configValue(visual, GLX_DEPTH_SIZE) > 0 &&
           configValue(visual, GLX_LEVEL) == 0;
}

// What a visual costs beyond what the frame needs: a depth other than the
// host's (its image would not hold our pixels as they are), and buffers that
// GLUT's own window does without (stencil, alpha, accumulation, samples).
int extraCost(XVisualInfo& visual, int hostDepth)
{
    int cost = visual.depth == hostDepth && visual.c_class == TrueColor ? 0 : 16;
    for (int attribute : {GLX_STENCIL_SIZE, GLX_ALPHA_SIZE, GLX_ACCUM_RED_SIZE})
        cost += configValue(visual, attribute) > 0 ? 1 : 0;
    cost += configValue(visual, GLX_SAMPLES) > 0 ? 4 : 0;
    return cost;
}

bool chooseGlVisual(const XWindowAttributes& hostAttributes, XVisualInfo& chosen)
{
    XVisualInfo pattern{};
    pattern.screen = XScreenNumberOfScreen(hostAttributes.screen);
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(x11Host.display, VisualScreenMask, &pattern, &count);
    int bestCost = -1;
    for (int i = 0; i < count; ++i) {
        if (!drawsWithGl(visuals[i]))
            continue;
        const int cost = extraCost(visuals[i], hostAttributes.depth);
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            chosen = visuals[i];
        }
    }
    if (visuals != nullptr)
        XFree(visuals);
    return bestCost >= 0;
}

// The root window's own visual, when GL can draw with it: then the frames go
// onto the root itself.
bool rootVisualDrawsWithGl(const XWindowAttributes& rootAttributes, XVisualInfo& chosen)
{
    XVisualInfo pattern{};
    pattern.visualid = XVisualIDFromVisual(rootAttributes.visual);
    pattern.screen = XScreenNumberOfScreen(rootAttributes.screen);
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(x11Host.display, VisualIDMask | VisualScreenMask, &pattern, &count);
    const bool usable = count > 0 && drawsWithGl(visuals[0]);
    if (usable)
        chosen = visuals[0];
    if (visuals != nullptr)
        XFree(visuals);
    return usable;
}

Window createChild(const XWindowAttributes& hostAttributes, const XVisualInfo& visual)
{
    XSetWindowAttributes attributes{};
    attributes.colormap =
        XCreateColormap(x11Host.display, RootWindowOfScreen(hostAttributes.screen), visual.visual, AllocNone);
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask | VisibilityChangeMask | ExposureMask;
    // Matters only when the host's window is the root window: a window manager
    // must not take our child for a top-level window of its own and frame it.
    attributes.override_redirect = True;
    // Made small; fitChildToHost gives it its size once the driver's limits are known.
    const Window made = XCreateWindow(
        x11Host.display, x11Host.host, 0, 0, 1, 1, 0, visual.depth, InputOutput, visual.visual,
        CWColormap | CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWEventMask, &attributes);
    // On the root window, whose own visual GL cannot use: below every other
    // window, and never raised, so that it stands in for the root itself.
    if (x11Host.host == RootWindowOfScreen(hostAttributes.screen))
        XLowerWindow(x11Host.display, made);
    return made;
}

// The root window drawn on itself, or else a child made for the frames.
Window frameWindow(const XWindowAttributes& hostAttributes, XVisualInfo& visual)
{
    x11Host.onTheRoot = x11Host.host == RootWindowOfScreen(hostAttributes.screen) &&
                        rootVisualDrawsWithGl(hostAttributes, visual);
    if (!x11Host.onTheRoot)
        return createChild(hostAttributes, visual);
    // The window manager and others may hold the root's input alone; exposures
    // and structure changes any client may select.
    XSelectInput(x11Host.display, x11Host.host, StructureNotifyMask | ExposureMask);
    return x11Host.host;
}

// One process per host window: the first to own a selection named after the
// window draws into it. The server drops the ownership with our connection, so
// a process that died leaves nothing behind.
bool claimHostWindow()
{
    char name[64];
    std::snprintf(name, sizeof name, "_NIMBRAL_DRAWING_0x%lx", x11Host.host);
    const Atom claim = XInternAtom(x11Host.display, name, False);
    XGrabServer(x11Host.display);
    const bool free = XGetSelectionOwner(x11Host.display, claim) == None;
    if (free)
        XSetSelectionOwner(x11Host.display, claim, x11Host.child, CurrentTime);
    XUngrabServer(x11Host.display);
    XSync(x11Host.display, False);
    return free;
}

bool makeContextCurrent(XVisualInfo& visual)
{
    GLXContext context = glXCreateContext(x11Host.display, &visual, nullptr, True);
    if (context == nullptr)
        context = glXCreateContext(x11Host.display, &visual, nullptr, False);
    return context != nullptr && glXMakeCurrent(x11Host.display, x11Host.child, context);
}

void endIfHostIsGone()
{
    XWindowAttributes attributes{};
    if (!windowAttributes(x11Host.host, attributes) || !windowAttributes(x11Host.child, attributes))
        endAsTheHostsWindowWent();
}

void endWhenTheHostGoes(xcb_connection_t* connection, xcb_window_t)
{
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool hostGone = (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY;
        std::free(event);
        if (!hostGone)
            continue;
        // As endAsTheHostsWindowWent, on this thread's own connection.
        xcb_get_input_focus_reply_t* alive =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        if (alive == nullptr)
            break;
        std::free(alive);
        endAtOnce();
    }
    // No more events: the connection is lost.
    endOnLostDisplay(hostDisplayName());
}

// The software GL driver asks the server for the window's size before each frame
// and uses the answer unchecked: once the window is gone it may take a size made
// of garbage and spend seconds clearing buffers of that size. The drawing loop
// cannot notice the end until such a frame is done, so a thread on a connection of
// its own ends the process as soon as the host's window is destroyed. Without a
// second connection the drawing loop still ends on the host's DestroyNotify.
void watchTheHostsEnd()
{
    if (watchWindowEvents(x11Host.display, x11Host.host, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                          endWhenTheHostGoes) == WindowWatch::kWindowGone)
        endAsTheHostsWindowWent();  // gone before we could watch it
}

// Gives the root its background again first: the picture would stay there,
// where the user's desktop was.
[[noreturn]] void endOnHostSignal(int signal)
{
    XClearArea(x11Host.display, x11Host.host, 0, 0, 0, 0, False);
    XSync(x11Host.display, False);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
    endProgram(128 + signal, ProgramEnd::kAtOnce);  // not reached: the standard action ends the process
}

}  // namespace

void resizeChild(int width, int height)
{
    // The root window itself is never resized: the frames cover that much of it.
    if (!x11Host.onTheRoot)
        XResizeWindow(x11Host.display, x11Host.child, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
}

bool hostWindowsSupported()
{
    return true;
}

const char* hostDisplayName()
{
    return XDisplayName(x11Host.namedDisplay);
}

namespace {

// The opening of a host's window or the root: `window` unless `root`.
HostWindowOpening openHost(bool root, std::uint32_t window, const char* displayName)
{
    endOnSignals();
    failWritesToAGoneServer();
    x11Host.namedDisplay = displayName;
    x11Host.display = XOpenDisplay(displayName);
    if (x11Host.display == nullptr)
        return HostWindowOpening::kNoDisplay;
    XSetErrorHandler(noteXError);
    XSetIOErrorHandler(endOnIoError);
    // The root window is drawn on as any host's: never resized, and of its
    // events only the structure changes are selected, which no other client
    // holds alone (the window manager holds the redirection, and a button
    // press can have only one listener).
    x11Host.host = root ? DefaultRootWindow(x11Host.display) : window;
    // Selected before anything of the window is read: a host may resize its window
    // at any moment after starting us (a settings dialog lays out its preview only
    // then), and every change made after the read below then reaches us as an
    // event. A size read first could change unseen before the selection took hold.
    XSelectInput(x11Host.display, x11Host.host, StructureNotifyMask);
    XWindowAttributes hostAttributes{};
    if (!windowAttributes(x11Host.host, hostAttributes))
        return HostWindowOpening::kNoSuchWindow;
    if (hostAttributes.c_class == InputOnly)
        return HostWindowOpening::kInputOnly;
    XVisualInfo visual{};
    if (!chooseGlVisual(hostAttributes, visual))
        return HostWindowOpening::kNoGlVisual;
    x11Host.child = frameWindow(hostAttributes, visual);
    if (!claimHostWindow())
        return HostWindowOpening::kAlreadyServed;
    if (!makeContextCurrent(visual))
        return HostWindowOpening::kNoGlContext;
    noteHostOpened(hostAttributes.width, hostAttributes.height, WidthOfScreen(hostAttributes.screen),
                   HeightOfScreen(hostAttributes.screen), hostAttributes.map_state == IsViewable);
    int width = 0;
    int height = 0;
    fitChildToHost(width, height);
    if (x11Host.onTheRoot)
        restoreTheRootOnSignals();
    else
        XMapWindow(x11Host.display, x11Host.child);
    XSync(x11Host.display, False);
    watchTheHostsEnd();
    return HostWindowOpening::kOpened;
}

}  // namespace

HostWindowOpening openHostWindow(std::uint32_t window, const char* displayName)
{
    return openHost(false, window, displayName);
}

HostWindowOpening openRootWindow(const char* displayName)
{
    return openHost(true, 0, displayName);
}

void handleHostEvents()
{
    if (endingSignal != 0)
        endOnHostSignal(endingSignal);
    while (XPending(x11Host.display) > 0) {
        XEvent event;
        XNextEvent(x11Host.display, &event);
        if (event.type == DestroyNotify)
            endAsTheHostsWindowWent();  // the host's window, or ours inside it
        if (event.type == UnmapNotify)
            hostLoop.seen = false;  // the host's window, or ours inside it
        // Sent to ours as it shows again, as well as when it is covered or uncovered.
        if (event.type == VisibilityNotify)
            hostLoop.seen = event.xvisibility.state != VisibilityFullyObscured;
        // What shows again is black until drawn, however still the picture.
        if ((event.type == VisibilityNotify && hostLoop.seen) || event.type == Expose)
            pictureChanged();
        if (event.type == ConfigureNotify && event.xconfigure.window == x11Host.host)
            noteHostSize(event.xconfigure.width, event.xconfigure.height);
    }
    if (x11Host.errorSeen) {
        x11Host.errorSeen = false;
        endIfHostIsGone();
    }
}

// The signal pipe is -1 where it is not used, which poll passes over.
void waitForHostEvent(bool untilDeadline, HostClock::time_point deadline)
{
    pollfd watched[2] = {{ConnectionNumber(x11Host.display), POLLIN, 0}, {x11Host.signalPipe[0], POLLIN, 0}};
    if (!untilDeadline) {
        ppoll(watched, 2, nullptr, nullptr);
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline)
        return;
    const long long left = std::chrono::nanoseconds(deadline - now).count();
    const timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
    ppoll(watched, 2, &timeout, nullptr);
}

// Unmapping an ancestor of the host's window (minimising a settings dialog that
// shows a preview) hides ours without a word to us, so the loop asks the server
// now and then. The wait need not wake for it: once the window shows again, a
// VisibilityNotify says so.
void lookAtHost()
{
    XWindowAttributes attributes{};
    if (windowAttributes(x11Host.child, attributes) && attributes.map_state != IsViewable)
        hostLoop.seen = false;
}

void swapHostWindowBuffers()
{
    glXSwapBuffers(x11Host.display, x11Host.child);
}
