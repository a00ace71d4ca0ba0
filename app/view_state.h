// The view state: the process-wide variables that the GLUT handlers share.
#pragma once

#include <cstdint>

extern std::int32_t windowWidth;
extern std::int32_t windowHeight;
extern float rotationX;
extern float rotationY;
extern std::int32_t lastPointerX;
extern std::int32_t lastPointerY;
extern bool running;
extern bool showBox;
extern bool fogOn;

constexpr char kWindowTitle[] = "Nimbral!";
constexpr char kMessageCaption[] = "OpenGL Nimbral ScreenSaver";

// Puts every variable back to its start value (used when a test needs a fresh view).
void resetViewState();
