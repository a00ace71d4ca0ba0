#pragma once

// The whole start-up and the GLUT main loop; returns the exit status.
int runNimbral(int argc, char** argv);
