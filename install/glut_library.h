// glut32.dll, the GLUT library the program draws through. On Windows it is
// loaded at the first GLUT call rather than when the program starts, so that a
// program without it, or with one it cannot use, can say so itself instead of
// not starting at all or ending in the system's crash box.
#pragma once

#include <optional>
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

// The glut32.dll beside the program at `program`, where the user unpacked the
// two; none where the program's folder is not known.
std::optional<std::string> glutLibraryBeside(const std::string& program);

// The file checked as data, never loaded: a 64-bit DLL whose export table
// names every entry point of the classic GLUT library, the most Nimbral may
// import (cmake/classic-glut32-exports.txt).
LibraryCheck checkGlutLibraryFile(const std::string& path);

// Where a glut32.dll that cannot serve stands for the running program, which
// decides what puts a working one in place.
enum class LibraryPlace {
    kBesideInstaller,      // the one that came with the installer: changed since the download
    kNoneBesideInstaller,  // the installer alone, as Explorer runs it straight from the zip file
    kInstalledCopy,        // the installed screen saver's, in the system folder
};

// The place of the library at `libraryPath` for the program at `programPath`
// (empty where unknown), whose installed copy lives in `systemFolder`.
LibraryPlace libraryPlace(const std::string& libraryPath, const std::string& programPath,
                          const std::string& systemFolder);

// What the user does about a library at `place`: words without a developer's
// knowledge. `installer` is the running program's own file name.
std::string glutLibraryAdvice(LibraryPlace place, const std::string& installer);

// The box when it is missing: this line, the system's reason on a line of its
// own where there is one, then `advice`.
constexpr char kMissingGlutLibraryLine[] = "Nimbral can't find glut32.dll, the GLUT library it draws with.";

// The text of the box, with the system's reason, or without where `reason` is empty.
std::string missingGlutLibraryText(const std::string& reason, const std::string& advice);

// The box for the glut32.dll at `path` that is there but has `check`'s fault:
// what is wrong in plain words, then for a helper the missing entry point or
// the system's reason where there is one, each on a line of its own, then
// `advice`.
std::string unusableGlutLibraryText(const std::string& path, const LibraryCheck& check,
                                    const std::string& reason, const std::string& advice);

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
