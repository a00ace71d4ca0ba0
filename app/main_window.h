#pragma once

constexpr int kWindowX = 200;
constexpr int kWindowY = 100;

// Creates the one window and registers the GLUT handlers.
void createMainWindow();
// Turns the main window into a borderless window over the whole screen, on top.
void restyleMainWindow();
