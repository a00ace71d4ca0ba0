// For the shell tests: waits until a window (by default the root window of
// DISPLAY's screen) shows Nimbral's picture, read as the pixel tests read it,
// and then, when asked, looks at the frame-rate line's corner.
//   cloud_check [WINDOW|root] [SECONDS] [line|noline]
//     exit 0 when the picture shows within SECONDS, and then with `line` when
//     the frame-rate line shows within SECONDS more, with `noline` when it
//     does not show over the 3 s after the picture (a line asked for shows
//     once its first second is counted); 1 otherwise, or with no display
#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/frame_rate_line.h"
#include "tests/support/x11_probe.h"

namespace {

// The white pixels inside the line's box, at the window's bottom left: its
// text inverts black, and the cloud, green to blue, is never near white there.
int whiteInLineBox(const ScreenImage& image)
{
    int white = 0;
    for (int y = kFrameRateLineBottom; y < kFrameRateLineBottom + kFrameRateLineHeight; ++y)
        for (int x = kFrameRateLineLeft; x < kFrameRateLineLeft + kFrameRateLineWidth; ++x) {
            const int row = image.height - 1 - y;
            if (row < 0 || x >= image.width)
                continue;
            const unsigned char* pixel = &image.rgb[(static_cast<size_t>(row) * image.width + x) * 3];
            white += pixel[0] >= 200 && pixel[1] >= 200 && pixel[2] >= 200 ? 1 : 0;
        }
    return white;
}

// "60.0 fps" lights some 400 pixels, the shortest line ("1.0 fps") 300.
constexpr int kLineShown = 150;

}  // namespace

int main(int argc, char** argv)
{
    Display* display = testDisplay();
    const std::string which = argc > 1 ? argv[1] : "root";
    const Window window = which == "root" ? DefaultRootWindow(display)
                                          : static_cast<Window>(std::strtoul(which.c_str(), nullptr, 0));
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    const std::string line = argc > 3 ? argv[3] : "";
    bool shown = false;
    for (double waited = 0; !shown && waited <= seconds; waited += 0.25) {
        shown = showsTheCloud(grabWindow(window));
        if (!shown)
            pause(0.25);
    }
    if (!shown) {
        std::fprintf(stderr, "cloud_check: no cloud in window %s within %g s\n", which.c_str(), seconds);
        return 1;
    }
    if (line.empty())
        return 0;
    const double watched = line == "line" ? seconds : 3.0;
    int most = 0;
    for (double waited = 0; waited <= watched; waited += 0.25) {
        const int white = whiteInLineBox(grabWindow(window));
        most = white > most ? white : most;
        if (line == "line" && most >= kLineShown)
            return 0;
        pause(0.25);
    }
    if (line == "noline" && most < kLineShown)
        return 0;
    std::fprintf(stderr,
                 "cloud_check: at most %d white pixels in the frame-rate line's corner (%s expected)\n", most,
                 line.c_str());
    return 1;
}
