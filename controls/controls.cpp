#include "controls/controls.h"

#include <cstdlib>

#include "app/frame_rest.h"
#include "app/view_state.h"
#include "sim/particles.h"

void onMouse(int /*button*/, int /*state*/, int x, int y)
{
    lastPointerX = x;
    lastPointerY = y;
}

void onMotion(int x, int y)
{
    const int dy = y - lastPointerY;
    lastPointerY = y;
    rotationX = rotationX + static_cast<float>(dy);
    const int dx = x - lastPointerX;
    lastPointerX = x;
    rotationY = rotationY + static_cast<float>(dx);
    pictureChanged();
}

void onKeyboard(unsigned char key, int /*x*/, int /*y*/)
{
    switch (key) {
    case kKeyEscape:
        std::exit(0);
    case kKeyPause:
        running = !running;
        break;
    case kKeyBox:
        showBox = !showBox;
        break;
    case kKeyFog:
        // The next frame fogs the scene or not.
        fogOn = !fogOn;
        break;
    case kKeyReseed:
        seedAllParticles();
        break;
    default:
        // Nothing changed: frames at rest stay so.
        return;
    }
    pictureChanged();
}
