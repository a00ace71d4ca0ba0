// The program's names as windows and boxes show them.
#pragma once

constexpr char kWindowTitle[] = "Nimbral!";
constexpr char kMessageCaption[] = "OpenGL Nimbral ScreenSaver";
