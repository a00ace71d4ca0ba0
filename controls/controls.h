// Mouse and keyboard: a drag with any button turns the scene; Escape, Space,
// "b", "f" and "r" end, pause, show the cube, switch fog and scatter afresh.
#pragma once

constexpr unsigned char kKeyEscape = 27;
constexpr unsigned char kKeyPause = ' ';
constexpr unsigned char kKeyBox = 'b';
constexpr unsigned char kKeyFog = 'f';
constexpr unsigned char kKeyReseed = 'r';

void onMouse(int button, int state, int x, int y);
void onMotion(int x, int y);
void onKeyboard(unsigned char key, int x, int y);
