/*
 * Finds windows on the test's X server, reads their pixels and properties, and sends them pointer
 * and key events. Everything here goes over the one connection testDisplay opens on first use,
 * except geometry and properties, which come from the text xwininfo and xprop print. Opening it
 * also installs an error handler for the whole process, so a window that vanishes shows up as a
 * failed call. The image functions work on the RGB copy grabWindow makes and need no server.
 */
#include "tests/support/x11_probe.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/support/process.h"
#include "tests/support/x_display.h"

namespace {

// Each window is checked before its children, so a match comes ahead of matches nested in it.
// `depth` counts the levels below the direct children: 2 from the root reaches children,
// grandchildren and great-grandchildren. A window gone by the time it is asked about adds nothing.
void collectTitled(Display* display, Window parent, const std::string& title, int depth,
                   std::vector<Window>& found)
{
    Window root = 0, grandParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &grandParent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (title == name)
                found.push_back(children[i]);
            XFree(name);
        }
        if (depth > 0)
            collectTitled(display, children[i], title, depth - 1, found);
    }
    if (children != nullptr)
        XFree(children);
}

// Xlib's default handler ends the program on an error. With this one the failing call returns 0 or
// null, which the callers check.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;  // windows come and go while the tests look at them
}

// atoi skips the blanks after the label, so "Width: 640" gives 640. A missing label gives -1, the
// value Geometry starts with.
int numberAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

}  // namespace

Display* testDisplay()
{
    static Display* display = nullptr;
    if (display == nullptr) {
        display = openRequiredDisplay();
        XSetErrorHandler(ignoreXErrors);
    }
    return display;
}

std::vector<Window> windowsTitled(const std::string& title)
{
    std::vector<Window> found;
    Display* display = testDisplay();
    XSync(display, False);
    collectTitled(display, DefaultRootWindow(display), title, 2, found);
    return found;
}

Window waitForWindow(const std::string& title, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The search runs before the clock is looked at, so it happens once even for 0 seconds. A
    // window counts only when viewable, that is when it and all its ancestors are mapped.
    do {
        for (Window window : windowsTitled(title)) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(testDisplay(), window, &attributes) != 0 &&
                attributes.map_state == IsViewable)
                return window;
        }
        pause(0.05);
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

Window createPlainWindow(int x, int y, int width, int height, bool inputOnly)
{
    Display* display = testDisplay();
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display, screen);
    // An InputOnly window must have depth 0 and may not have a background; the server refuses it
    // otherwise. That is why the depth and the attribute mask change along with the class.
    const Window window = XCreateWindow(display, RootWindow(display, screen), x, y,
                                        static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                        inputOnly ? 0 : CopyFromParent, inputOnly ? InputOnly : InputOutput,
                                        CopyFromParent, inputOnly ? 0 : CWBackPixel, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

std::vector<Window> childrenOf(Window window)
{
    std::vector<Window> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XSync(testDisplay(), False);
    if (XQueryTree(testDisplay(), window, &root, &parent, &children, &count) == 0)
        return found;
    found.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return found;
}

std::vector<Window> topLevelWindows()
{
    return childrenOf(DefaultRootWindow(testDisplay()));
}

Geometry windowGeometry(Window window)
{
    char command[64];
    std::snprintf(command, sizeof command, "xwininfo -id 0x%lx", window);
    const std::string info = commandOutput(command);
    // The search minds case and takes the first match, so "Width:" does not stop at "Border
    // width:", and "Absolute" keeps the position relative to the parent out.
    return {numberAfter(info, "Absolute upper-left X:"), numberAfter(info, "Absolute upper-left Y:"),
            numberAfter(info, "Width:"), numberAfter(info, "Height:")};
}

// `property` becomes part of a shell command of at most 127 characters, so it has to be a short,
// plain property name.
std::string windowProperty(Window window, const std::string& property)
{
    char command[128];
    std::snprintf(command, sizeof command, "xprop -id 0x%lx %s", window, property.c_str());
    return commandOutput(command);
}

ScreenImage grabWindow(Window window)
{
    ScreenImage image;
    Display* display = testDisplay();
    XSync(display, False);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return image;
    // The server refuses this for a window that is not viewable or reaches off the screen. The
    // image then stays empty, with width and height 0.
    XImage* pixels = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Reads 8 bits a channel with red highest, as in the usual 24-bit visual: 0xFF8000
            // gives 255, 128, 0.
            const unsigned long pixel = XGetPixel(pixels, x, y);
            unsigned char* out = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            out[0] = static_cast<unsigned char>((pixel >> 16) & 0xFF);
            out[1] = static_cast<unsigned char>((pixel >> 8) & 0xFF);
            out[2] = static_cast<unsigned char>(pixel & 0xFF);
        }
    }
    XDestroyImage(pixels);
    return image;
}

double differingShare(const ScreenImage& a, const ScreenImage& b, int tolerance)
{
    // Images that cannot be compared count as wholly different, so a failed grab never passes for
    // a match.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        for (size_t c = 0; c < 3; ++c) {
            // The tolerance itself still passes: at 8, a channel off by 8 is equal and one off by
            // 9 differs. The break counts a pixel once however many channels differ.
            if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgb.size() / 3);
}

double meanBrightness(const ScreenImage& image)
{
    double sum = 0;
    for (unsigned char channel : image.rgb)
        sum += channel;
    return image.rgb.empty() ? 0.0 : sum / static_cast<double>(image.rgb.size());
}

int countGreyPixels(const ScreenImage& image)
{
    int count = 0;
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        const int r = image.rgb[i], g = image.rgb[i + 1], b = image.rgb[i + 2];
        // Only neighbouring channels are compared: (100, 107, 114) counts, (100, 108, 100) does
        // not. The floor on red keeps black out; white counts.
        count += (r > 30 && std::abs(r - g) < 8 && std::abs(g - b) < 8) ? 1 : 0;
    }
    return count;
}

bool showsTheCloud(const ScreenImage& image)
{
    size_t black = 0, coloured = 0;
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        const int r = image.rgb[i], g = image.rgb[i + 1], b = image.rgb[i + 2];
        const int brightest = std::max(r, std::max(g, b));
        const int darkest = std::min(r, std::min(g, b));
        // Many pixels are neither: (200, 200, 200) is too bright for black and has no spread
        // between channels, while (20, 200, 90) has a spread of 180 and is coloured.
        black += brightest < 16 ? 1 : 0;
        coloured += brightest > 60 && brightest - darkest > 40 ? 1 : 0;
    }
    const size_t pixels = image.rgb.size() / 3;
    // Black needs more than half of the pixels, but the coloured ones need a fixed 20, whatever
    // the image's size.
    return pixels > 0 && black > pixels / 2 && coloured >= 20;
}

bool pointerIsHidden()
{
    XFixesCursorImage* cursor = XFixesGetCursorImage(testDisplay());
    if (cursor == nullptr)
        return false;
    bool hidden = true;
    // The top byte of each ARGB pixel is its alpha, so one pixel that is not fully transparent
    // makes the pointer visible.
    for (int i = 0; i < cursor->width * cursor->height; ++i)
        hidden = hidden && (cursor->pixels[i] >> 24) == 0;
    XFree(cursor);
    return hidden;
}

void movePointer(int x, int y)
{
    // Screen -1 means the one the pointer is on; x and y count from its root's corner. XSync waits
    // for the server only, so the program under test may not have handled the event yet.
    XTestFakeMotionEvent(testDisplay(), -1, x, y, CurrentTime);
    XSync(testDisplay(), False);
}

// Press and release are separate calls, so a test can move the pointer in between to drag; the
// button stays down until released.
void pressButton(unsigned int button, bool down)
{
    XTestFakeButtonEvent(testDisplay(), button, down ? True : False, CurrentTime);
    XSync(testDisplay(), False);
}

void typeKey(const std::string& keysymName, bool shift, bool control)
{
    Display* display = testDisplay();
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keysymName.c_str()));
    const KeyCode shiftKey = XKeysymToKeycode(display, XStringToKeysym("Shift_L"));
    const KeyCode controlKey = XKeysymToKeycode(display, XStringToKeysym("Control_L"));
    // The modifiers go down before the key and come up after it, in reverse order. One left down
    // would change whatever is typed next.
    if (shift)
        XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
    if (control)
        XTestFakeKeyEvent(display, controlKey, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(display, controlKey, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
    XSync(display, False);
}

void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
