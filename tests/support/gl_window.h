// A real GLUT window on the test's X server, with Nimbral's render state, for
// tests that draw with GL and read the pixels back.
#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

#include "sim/particles.h"

struct Rgb {
    int r, g, b;
};

// Opens the window once per process and makes it current, with a first reshape
// before the render state is set; later calls resize it.
void openTestWindow(int width, int height);
// A fresh scene: the view state at its start values (fog off), frames wanted, the
// window at this size.
void startFreshScene(int width, int height);
// Puts the view state and the rest back for the next test.
void endScene();

// Runs GLUT's event loop until it has nothing left to deliver.
void drainGlutEvents();
// From here on every frame GLUT draws is counted, instead of drawn.
void startCountingDisplays();
int countedDisplays();
// Whether the window's loop would make idle calls, as it was last told of a rest
// (start value: yes).
bool idleCallsRun();

// A pixel of what the window shows, x from the left, y from the bottom.
Rgb frontPixel(int x, int y);
Rgb backPixel(int x, int y);
// The whole window as shown, rows bottom first, 3 bytes a pixel.
std::vector<GLubyte> frontImage();

// A particle set of kParticleCount records, all out of sight behind the camera,
// installed as `particles`; tests then place the few they draw.
void useHiddenParticles();
Particle& placeTestParticle(int index, float x, float y, float z, float mass);
// The first layout of every run, installed as `particles`; the set is returned
// for the test to compare against.
std::vector<Particle>& useSeededParticles();
