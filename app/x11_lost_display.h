// The one end of a process whose X display is lost (the server ended, or the
// connection broke), on Linux: GLUT's window and a host's window end alike.
#pragma once

// Writes one line that names the display (`displayName` as messages show it)
// and ends the process with status 1 at once: nothing is left to save, and the
// connection cannot be used for an orderly end. Where two threads find out at
// once (a host's window is watched on a connection of its own), one line says
// so, and the thread that finds out second waits for the first to end the
// process, which would otherwise end before that line was written.
[[noreturn]] void endOnLostDisplay(const char* displayName);
