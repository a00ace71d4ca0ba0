#pragma once

constexpr int kWindowX = 200;
constexpr int kWindowY = 100;

// Creates the one window and registers the GLUT handlers.
void createMainWindow();
// Turns the main window into a borderless window over the whole screen, on top.
void restyleMainWindow();
// Starts pacing the window's frames, with whether the driver took the request
// to swap once per refresh (app/frame_pace.h); once its GL context is current.
void paceMainWindow(bool swapControlTaken);
