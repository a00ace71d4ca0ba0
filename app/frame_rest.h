// Why nothing is drawn while paused, decided here for every loop. While the
// cloud moves, every frame differs. Paused, a frame changes the picture only
// until the trails have settled after the last change; from then on the picture
// rests: the loop that owns the window makes no idle calls, so there is no tick
// and no frame, and it sleeps in its wait for events until something changes
// the picture again. The frames report what they need (a change, or one more
// frame drawn and how many it takes to settle); the loops ask pictureResting()
// rather than keeping an answer of their own.
#pragma once

// What the rest is counted from; `frameRest = FrameRest{}` starts afresh, with
// frames wanted and none counted.
struct FrameRest {
    // Frames drawn since the last change, counted no further than the settling needs.
    int framesSinceChange = 0;
    bool resting = false;
};
extern FrameRest frameRest;

// Anything but a tick that changes what the next frame shows: a key, a drag, a
// new size, the window showing again. Frames come again at once, and the
// settling starts over.
void pictureChanged();

// For every frame drawn, with how many frames from a change on it takes the
// picture to stand still, the change's own frame included; 0 when that is not
// known, and then frames go on.
void frameDrawn(int framesToSettle);

// Whether the picture stands still: then the loop that owns the window makes no
// idle calls. The loop is told when the answer changes (the restChanged of the
// frame output it hands over with useFrameOutput).
bool pictureResting();
