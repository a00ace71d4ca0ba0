// The operating-system calls of the self-installation, one implementation per
// platform. Only Windows has one; the tests link a recording fake here.
#pragma once

#include <cstddef>

// Writes the system folder, without a trailing backslash, into `folder` of
// `capacity` bytes. Returns its length; 0 when it could not be found, and a
// value of `capacity` or more (the size it would need) when it does not fit.
std::size_t lookUpSystemFolder(char* folder, std::size_t capacity);

// Writes the full path of the running program into `path` of `capacity` bytes.
// Returns its length; 0 when it could not be found, and `capacity` or more when
// it does not fit (what is written then is cut short).
std::size_t lookUpProgramPath(char* path, std::size_t capacity);

// Whether a file or folder of this name exists.
bool entryExists(const char* path);

// A modal question box with Yes and No buttons; true only when Yes was chosen.
bool askYesNo(const char* caption, const char* text);

// A modal box with an error icon and one OK button; returns when dismissed.
void showErrorBox(const char* caption, const char* text);

// Copies `source` (a full path, or a bare name looked up in the current directory) over
// `destination`, replacing what is there. False when nothing was copied.
bool copyFileReplacing(const char* source, const char* destination);

// Starts `program` through the shell with these parameters in `folder`, shown
// normally, and does not wait for it.
void startProgram(const char* program, const char* parameters, const char* folder);

// Ends the process with status 0. Only a test's fake returns from it.
void endProcess();
