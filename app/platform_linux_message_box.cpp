// A small modal information box on X11: the caption as its title, the text, and
// one OK button. OK, Return, Enter, Space, Escape or the window manager's close
// button dismiss it. Its text never goes to standard error: start-up makes sure
// of the display first (app/startup.cpp).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/platform.h"
#include "app/x11_window_description.h"

namespace {

// All of these are in pixels. The margin stands at the left and right, above the text, between
// text and button and below the button, so layOut counts it twice across and three times down.
constexpr int kMargin = 20;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;

// Worked out once, before the window exists, and then shared by drawing and hit testing, so both
// see the same button. The button's corner is relative to the window's top left, as the
// coordinates of button events are.
struct BoxLayout {
    std::vector<std::string> lines;
    int lineHeight = 0;
    int ascent = 0;
    int width = 0;
    int height = 0;
    int buttonX = 0;
    int buttonY = 0;
};

// The last line is added after the loop, so the result is never empty: "" gives one empty line,
// and "a\n" gives "a" and an empty line.
std::vector<std::string> splitLines(const char* text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += *c;
        }
    }
    lines.push_back(line);
    return lines;
}

BoxLayout layOut(XFontStruct* font, const char* text)
{
    BoxLayout layout;
    layout.lines = splitLines(text);
    layout.ascent = font->ascent;
    layout.lineHeight = font->ascent + font->descent + 2;
    // Starting from the button's width keeps the box wide enough for it when the text is narrower
    // or empty.
    int textWidth = kButtonWidth;
    for (const std::string& line : layout.lines)
        textWidth = std::max(textWidth, XTextWidth(font, line.c_str(), static_cast<int>(line.size())));
    layout.width = textWidth + 2 * kMargin;
    const int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
    layout.height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    layout.buttonX = (layout.width - kButtonWidth) / 2;
    layout.buttonY = kMargin + textHeight + kMargin;
    return layout;
}

void drawBox(Display* display, Window window, GC gc, const BoxLayout& layout)
{
    XClearWindow(display, window);
    // XDrawString takes the baseline of the text, not its top, so the first line starts one ascent
    // below the margin.
    int baseline = kMargin + layout.ascent;
    for (const std::string& line : layout.lines) {
        XDrawString(display, window, gc, kMargin, baseline, line.c_str(), static_cast<int>(line.size()));
        baseline += layout.lineHeight;
    }
    XDrawRectangle(display, window, gc, layout.buttonX, layout.buttonY, kButtonWidth, kButtonHeight);
    const char label[] = "OK";
    // The metrics come from the font set in the GC, so runBox has to set it there before the first
    // drawing. If the query fails, fixed guesses stand in and the label is still drawn.
    XFontStruct* font = XQueryFont(display, XGContextFromGC(gc));
    const int labelWidth = font != nullptr ? XTextWidth(font, label, 2) : 12;
    const int labelAscent = font != nullptr ? font->ascent : 10;
    if (font != nullptr)
        XFreeFontInfo(nullptr, font, 0);
    // Centres the label by its width and ascent: with the fallback 12 and 10 it starts 34 pixels
    // into the button, its baseline (28 + 10) / 2 - 1 = 18 below the button's top.
    XDrawString(display, window, gc, layout.buttonX + (kButtonWidth - labelWidth) / 2,
                layout.buttonY + (kButtonHeight + labelAscent) / 2 - 1, label, 2);
}

// The right and bottom bounds are exclusive: a button at x 80 takes 80 to 159.
bool insideButton(const BoxLayout& layout, int x, int y)
{
    return x >= layout.buttonX && x < layout.buttonX + kButtonWidth && y >= layout.buttonY &&
           y < layout.buttonY + kButtonHeight;
}

bool dismisses(XKeyEvent& key)
{
    // Index 0 is the key's unshifted symbol, so Shift or Caps Lock makes no difference.
    const KeySym symbol = XLookupKeysym(&key, 0);
    return symbol == XK_Return || symbol == XK_KP_Enter || symbol == XK_Escape || symbol == XK_space;
}

// Returns the window still unmapped: a window manager reads type, size hints and class as it takes
// a window on, so they have to be in place before runBox maps it.
Window createBoxWindow(Display* display, const BoxLayout& layout, const char* caption)
{
    const int screen = DefaultScreen(display);
    const int x = (DisplayWidth(display, screen) - layout.width) / 2;
    const int y = (DisplayHeight(display, screen) - layout.height) / 2;
    const Window window = XCreateSimpleWindow(
        display, RootWindow(display, screen), x, y, static_cast<unsigned>(layout.width),
        static_cast<unsigned>(layout.height), 1, BlackPixel(display, screen), WhitePixel(display, screen));
    // The older title property is not read as UTF-8, so the caption is also stored in
    // _NET_WM_NAME, which is.
    XStoreName(display, window, caption);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption), static_cast<int>(std::strlen(caption)));
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    XSizeHints* sizeHints = XAllocSizeHints();
    // Equal minimum and maximum sizes ask the window manager for a fixed size, which lets the
    // layout stand unchanged while the box shows.
    sizeHints->flags = PPosition | PMinSize | PMaxSize;
    sizeHints->x = x;
    sizeHints->y = y;
    sizeHints->min_width = sizeHints->max_width = layout.width;
    sizeHints->min_height = sizeHints->max_height = layout.height;
    XSetWMNormalHints(display, window, sizeHints);
    XFree(sizeHints);
    describeX11Window(display, window);
    // Selected before mapping, or the MapNotify and the first Expose, on which focus and drawing
    // depend, could be missed.
    XSelectInput(display, window,
                 ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    return window;
}

void runBox(Display* display, const char* caption, const char* text)
{
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font == nullptr) {
        std::fprintf(stderr, "nimbral: the display \"%s\" has no font \"fixed\" for the about box\n",
                     DisplayString(display));
        return;
    }
    const BoxLayout layout = layOut(font, text);
    const Window window = createBoxWindow(display, layout, caption);
    // Asks the window manager to announce its close button by a ClientMessage, which the loop
    // below handles, instead of cutting the connection.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetFont(display, gc, font->fid);
    XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
    XMapRaised(display, window);

    bool pressedOnButton = false;
    for (bool open = true; open;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify:
            // The server refuses the focus to a window that is not viewable, so the request waits
            // for MapNotify instead of following XMapRaised directly.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            break;
        case Expose:
            // The count tells how many Expose events still follow; as drawBox repaints everything,
            // once at the last is enough.
            if (event.xexpose.count == 0)
                drawBox(display, window, gc, layout);
            break;
        case KeyPress:
            open = !dismisses(event.xkey);
            break;
        case ButtonPress:
            // A click counts only when pressed and released on the button, so dragging off it
            // before letting go cancels.
            pressedOnButton = insideButton(layout, event.xbutton.x, event.xbutton.y);
            break;
        case ButtonRelease:
            open = !(pressedOnButton && insideButton(layout, event.xbutton.x, event.xbutton.y));
            break;
        case ClientMessage:
            // Other client messages leave the box open.
            open = static_cast<Atom>(event.xclient.data.l[0]) != deleteWindow;
            break;
        case DestroyNotify:
            open = false;
            break;
        default:
            break;
        }
    }
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XFreeFont(display, font);
    XSync(display, False);
}

}  // namespace

// Uses a connection of its own, so it needs no GLUT window or GL context. The error handlers it
// installs hold for the whole process and stay after the box has closed.
void showInformationBox(const char* caption, const char* text, const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr)
        return;
    // Lost while the box shows, the display ends the process as it would our
    // window's: in one line that names it.
    reportDisplayErrorsInOneLine(displayName);
    runBox(display, caption, text);
    XCloseDisplay(display);
}
