// glut32.dll, the GLUT library the program draws through. On Windows it is
// loaded at the first GLUT call rather than when the program starts, so that a
// program without it, or with one it cannot use, can say so itself instead of
// not starting at all or ending in the system's crash box.
#pragma once

#include <string>

constexpr char kGlutLibraryName[] = "glut32.dll";

// What is wrong with a glut32.dll, if anything.
enum class LibraryFault {
    kNone,
    kMissing,
    kNotLoadable,    // not a 64-bit library: a text, a 32-bit DLL, a damaged file
    kLacksFunction,  // a 64-bit library without an entry point Nimbral may call
};

struct LibraryCheck {
    LibraryFault fault = LibraryFault::kNone;
    std::string missingFunction;  // the first one lacking, for kLacksFunction
};

// The file checked as data, never loaded: a 64-bit DLL whose export table
// names every entry point of the classic GLUT library, the most Nimbral may
// import (cmake/classic-glut32-exports.txt).
LibraryCheck checkGlutLibraryFile(const std::string& path);

// The box when it is missing: this line, the system's reason on a line of its
// own where there is one, then what to do. Explorer opens a file of a zip by
// extracting that file alone to a temporary folder, without the library.
constexpr char kMissingGlutLibraryLine[] = "Nimbral can't find glut32.dll, the GLUT library it draws with.";
constexpr char kMissingGlutLibraryAdvice[] =
    "Keep glut32.dll in the same folder as Install.exe. If you opened Install.exe straight from the zip "
    "file, extract the whole folder first (right-click the zip file and choose \"Extract All...\"), then run "
    "Install.exe from the extracted folder.";
// What to do about a glut32.dll that is there but cannot serve Nimbral.
constexpr char kUnusableGlutLibraryAdvice[] =
    "Extract the whole Nimbral zip file into a folder of its own and run Install.exe from there: it puts "
    "its own glut32.dll in place.";

// The text of the box, with the system's reason, or without where `reason` is empty.
std::string missingGlutLibraryText(const std::string& reason);

// The box for the glut32.dll at `path` that is there but has `check`'s fault,
// with the system's reason where there is one.
std::string unusableGlutLibraryText(const std::string& path, const LibraryCheck& check,
                                    const std::string& reason);

// Returns when the GLUT library can be loaded and has every entry point Nimbral
// may call; otherwise shows a box that says what is wrong with it, gives the
// system's reason and says what to do, and ends the process with status 0. The
// library is loaded by its full path: the one beside the program, else the
// system folder's. Called before the first GLUT call, and only by starts that
// use GLUT: drawing into a host's window needs none. Where GLUT is linked as
// usual, it returns at once.
void requireGlutLibrary();

// The first step of every start: libraries loaded from now on come from the
// system folder alone, never from the program's own folder (mostly the
// Downloads folder, where a web page can leave a file of a library's name).
// Nothing where the platform has no such search.
void restrictLibrarySearch();
