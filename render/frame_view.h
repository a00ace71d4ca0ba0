// What one frame's stages read, built once when the frame starts (or a reshape
// probes the driver, frameViewNow in render/frame.h) and handed to each stage as a const reference: the
// window's size as the last reshape gave it, and the view's rotation and
// switches as the frame found them. No stage reads the view state itself, so a
// stage draws the same for the same value, whoever calls it.
#pragma once

struct FrameView {
    // The window drawn into, in pixels.
    int width = 0;
    int height = 0;
    // The scene's turn, in degrees: about x, then about y.
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    bool showBox = false;
    bool fogOn = false;
};
