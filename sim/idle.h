// The GLUT idle handler, which moves the cloud on.
#pragma once

// One tick while `view.running` is set, and a redisplay every call.
void onIdle();
