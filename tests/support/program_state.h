// The program's process-wide values put back to their start values between
// tests, in one place.
#pragma once

// The view (`view`) and the frames' rest (`frameRest`) at their start values,
// the drawing's own values at theirs, the seeding's generator at its start
// state and the tick's entry the shipped one. Neither the particle set, which
// each test points at a set of its own, nor the frames' output, which the
// test's window hands over once per process, is touched. The host loop's and
// the windows' values (app/host_window_loop.h, app/main_window.cpp, the
// platforms' host windows) live only in a run of the program, which tests
// start as a process of its own.
void resetProgramState();
