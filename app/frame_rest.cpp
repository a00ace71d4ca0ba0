#include "app/frame_rest.h"

#include "app/frame_rest_state.h"
#include "app/view_state.h"

FrameRestState frameRestState;

void pictureChanged()
{
    frameRestState.framesSinceChange = 0;
    if (frameRestState.resting) {
        frameRestState.resting = false;
        runIdleCalls(true);
    }
    requestRedisplay();
}

void frameDrawn(int framesToSettle)
{
    if (frameRestState.framesSinceChange < framesToSettle)
        ++frameRestState.framesSinceChange;
    // Running, every tick changes the picture; with no count known, a rest
    // could leave trails half faded.
    if (frameRestState.resting || running || framesToSettle <= 0 ||
        frameRestState.framesSinceChange < framesToSettle)
        return;
    frameRestState.resting = true;
    runIdleCalls(false);
}
