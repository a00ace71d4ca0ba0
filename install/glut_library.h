// glut32.dll, the GLUT library the program draws through. On Windows it is
// loaded at the first GLUT call rather than when the program starts, so that a
// program without it can say so itself instead of not starting at all.
#pragma once

#include <string>

constexpr char kGlutLibraryName[] = "glut32.dll";

// The box when it is missing: this line, the system's reason on a line of its
// own where there is one, then what to do. Explorer opens a file of a zip by
// extracting that file alone to a temporary folder, without the library.
constexpr char kMissingGlutLibraryLine[] = "Nimbral can't find glut32.dll, the GLUT library it draws with.";
constexpr char kMissingGlutLibraryAdvice[] =
    "Keep glut32.dll in the same folder as Install.exe. If you opened Install.exe straight from the zip "
    "file, extract the whole folder first (right-click the zip file and choose \"Extract All...\"), then run "
    "Install.exe from the extracted folder.";

// The text of the box, with the system's reason, or without where `reason` is empty.
std::string missingGlutLibraryText(const std::string& reason);

// Returns when the GLUT library can be loaded; otherwise shows a box that names
// it, gives the system's reason and says how to get it, and ends the process
// with status 0. Called before the first GLUT call, and only by starts that use
// GLUT: drawing into a host's window needs none. Where GLUT is linked as usual,
// it returns at once.
void requireGlutLibrary();
