#include "base/frame_rest.h"

#include "app/view_state.h"
#include "base/frame_output.h"

FrameRest frameRest;

void pictureChanged()
{
    frameRest.framesSinceChange = 0;
    if (frameRest.resting) {
        frameRest.resting = false;
        tellLoopRestChanged();
    }
    requestRedisplay();
}

void frameDrawn(int framesToSettle)
{
    if (frameRest.framesSinceChange < framesToSettle)
        ++frameRest.framesSinceChange;
    // Running, every tick changes the picture; with no count known, a rest
    // could leave trails half faded.
    if (frameRest.resting || view.running || framesToSettle <= 0 ||
        frameRest.framesSinceChange < framesToSettle)
        return;
    frameRest.resting = true;
    tellLoopRestChanged();
}

bool pictureResting()
{
    return frameRest.resting;
}
