// For the shell tests: waits until a window (by default the root window of
// DISPLAY's screen) shows Nimbral's picture, read as the pixel tests read it.
//   cloud_check [WINDOW|root] [SECONDS]   exit 0 when it does, 1 when it did not in time
//                                         or there is no display
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/x11_probe.h"

int main(int argc, char** argv)
{
    Display* display = testDisplay();
    const std::string which = argc > 1 ? argv[1] : "root";
    const Window window = which == "root" ? DefaultRootWindow(display)
                                          : static_cast<Window>(std::strtoul(which.c_str(), nullptr, 0));
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    for (double waited = 0; waited <= seconds; waited += 0.25) {
        if (showsTheCloud(grabWindow(window)))
            return 0;
        pause(0.25);
    }
    std::fprintf(stderr, "cloud_check: no cloud in window %s within %g s\n", which.c_str(), seconds);
    return 1;
}
