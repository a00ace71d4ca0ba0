// When frames are needed. While the cloud moves, every frame differs. Paused,
// a frame changes the picture only until the trails have settled after the last
// change; from then on the loop that owns the window rests, with no tick and no
// frame, asleep in its wait for events, until something changes the picture
// again. Plain bookkeeping, the same for every loop: the loop is stopped and
// started through the idle calls it handed over with its frame output
// (useFrameOutput in app/view_state.h).
#pragma once

// Anything but a tick that changes what the next frame shows: a key, a drag, a
// new size, the window showing again. Frames come again at once, and the
// settling starts over.
void pictureChanged();

// For every frame drawn, with how many frames from a change on it takes the
// picture to stand still, the change's own frame included; 0 when that is not
// known, and then frames go on.
void frameDrawn(int framesToSettle);
