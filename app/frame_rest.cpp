#include "app/frame_rest.h"

#include "app/view_state.h"

namespace {

// Frames drawn since the last change, counted no further than the settling needs.
int framesSinceChange = 0;
bool resting = false;

}  // namespace

void pictureChanged()
{
    framesSinceChange = 0;
    if (resting) {
        resting = false;
        runIdleCalls(true);
    }
    requestRedisplay();
}

void frameDrawn(int framesToSettle)
{
    if (framesSinceChange < framesToSettle)
        ++framesSinceChange;
    // Running, every tick changes the picture; with no count known, a rest
    // could leave trails half faded.
    if (resting || running || framesToSettle <= 0 || framesSinceChange < framesToSettle)
        return;
    resting = true;
    runIdleCalls(false);
}

void resetFrameRest()
{
    framesSinceChange = 0;
    resting = false;
}
