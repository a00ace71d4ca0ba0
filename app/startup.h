#pragma once

// The whole start-up, then the loop of the window drawn into (GLUT's, or a
// host's). Never returns: every start ends the process itself, with status 0
// or, for a start refused or a display lost, 1.
[[noreturn]] void runNimbral(int argc, char** argv);
