// How the process ends: every end that the program brings about goes through
// endProgram, one implementation per platform (base/process_end_linux.cpp,
// base/process_end_win32.cpp).
#pragma once

enum class ProgramEnd {
    // After the run-time's teardown: standard output flushed, the exit
    // handlers run.
    kOrderly,
    // Without the run-time's or the GL driver's teardown: nothing is left to
    // save, and the window drawn into, or the display, may be gone already, so
    // that a clean-up could wait on it. Safe from a signal handler, from the X
    // library's error handlers and from any thread.
    kAtOnce,
};

// Ends the process with `status`.
[[noreturn]] void endProgram(int status, ProgramEnd how = ProgramEnd::kOrderly);
