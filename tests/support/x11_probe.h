// Looking at, and typing into, the windows of the test's X server.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top first
};

struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};

// The test's connection, opened on first use; see openRequiredDisplay.
Display* testDisplay();

// Every top-level window titled `title` (searched as deep as a window manager nests them).
std::vector<Window> windowsTitled(const std::string& title);
// The first one, waited for up to `seconds`; 0 if none showed up.
Window waitForWindow(const std::string& title, double seconds);

// A mapped window of the screen's default visual, made on the test's connection
// as a host's window would be (a preview in a settings dialog); InputOnly when asked.
Window createPlainWindow(int x, int y, int width, int height, bool inputOnly = false);
// The direct children of a window, bottom first.
std::vector<Window> childrenOf(Window window);
// Every window the root holds directly (top-level windows, or the frames of a window manager).
std::vector<Window> topLevelWindows();

// Position and size as xwininfo reports them.
Geometry windowGeometry(Window window);
// What xprop reports for one property of the window.
std::string windowProperty(Window window, const std::string& property);

ScreenImage grabWindow(Window window);
// Share of pixels whose colour differs by more than `tolerance` in any channel.
double differingShare(const ScreenImage& a, const ScreenImage& b, int tolerance = 8);
// Mean of all channels of all pixels.
double meanBrightness(const ScreenImage& image);
int countGreyPixels(const ScreenImage& image);
// Nimbral's picture: mostly black, with coloured dots (green to blue, red when fast).
bool showsTheCloud(const ScreenImage& image);

// Whether the pointer, where it is now, shows no visible pixel.
bool pointerIsHidden();

// Real input through the XTest extension.
void movePointer(int x, int y);
void pressButton(unsigned int button, bool down);
void typeKey(const std::string& keysymName, bool shift = false, bool control = false);

void pause(double seconds);
