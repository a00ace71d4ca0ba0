// The view state: what the GLUT handlers share, one process-wide value.
#pragma once

#include <cstdint>

// The size of the program's own window, where it does not cover the screen.
constexpr std::int32_t kWindowWidth = 800;
constexpr std::int32_t kWindowHeight = 600;

// Each field starts at its start value, so `view = ViewState{}` puts the whole
// view back to where a run starts.
struct ViewState {
    std::int32_t windowWidth = kWindowWidth;
    std::int32_t windowHeight = kWindowHeight;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    std::int32_t lastPointerX = 0;
    std::int32_t lastPointerY = 0;
    bool running = true;
    bool showBox = false;
    bool fogOn = false;
};
extern ViewState view;
