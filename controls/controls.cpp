/*
 * Turns pointer and key events into changes of the shared view: a press notes the pointer's place,
 * each motion rotates by the distance from the last noted place, and motions and handled keys
 * other than Escape end in pictureChanged, which wakes resting frames.
 */
#include "controls/controls.h"

#include "app/view_state.h"
#include "base/frame_rest.h"
#include "base/process_end.h"
#include "sim/particles.h"

void onMouse(int /*button*/, int /*state*/, int x, int y)
{
    view.lastPointerX = x;
    view.lastPointerY = y;
}

void onMotion(int x, int y)
{
    // Dragging from y = 100 to 130 adds 30 to rotationX.
    const int dy = y - view.lastPointerY;
    view.lastPointerY = y;
    view.rotationX = view.rotationX + static_cast<float>(dy);
    const int dx = x - view.lastPointerX;
    view.lastPointerX = x;
    view.rotationY = view.rotationY + static_cast<float>(dx);
    pictureChanged();
}

void onKeyboard(unsigned char key, int /*x*/, int /*y*/)
{
    switch (key) {
    case kKeyEscape:
        // Never returns, so the case cannot fall through.
        endProgram(0);
    case kKeyPause:
        view.running = !view.running;
        break;
    case kKeyBox:
        view.showBox = !view.showBox;
        break;
    case kKeyFog:
        // The next frame fogs the scene or not.
        view.fogOn = !view.fogOn;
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
