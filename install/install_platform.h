// The operating-system calls of the self-installation, one implementation per
// platform. Only Windows has one; the tests link a recording fake here.
//
// Paths and texts are UTF-8 of any length: the Windows implementation hands
// them to the wide-character calls, so a folder named in any script works,
// whatever the system's ANSI code page.
#pragma once

#include <optional>
#include <string>

#include "install/file_version.h"

// The system folder, without a trailing backslash; empty when it could not be found.
std::string systemFolder();

// The full path of the running program; empty when it could not be found.
std::string programPath();

enum class EntryKind { kMissing, kFile, kFolder };

// Whether a file or a folder of this name exists.
EntryKind entryKind(const std::string& path);

// The version in the file's version resource; none for a file without one.
std::optional<FileVersion> fileVersion(const std::string& path);

// A modal question box with Yes and No buttons; true only when Yes was chosen.
bool askYesNo(const std::string& caption, const std::string& text);

// A modal box with an error icon and one OK button; returns when dismissed.
void showErrorBox(const std::string& caption, const std::string& text);

// What a copy came to: the system's own words for why it failed ("Access is
// denied."), or nothing when the file was copied.
struct CopyResult {
    bool copied = false;
    std::string failureReason;
};

// Copies `source` (a full path, or a bare name looked up in the current directory) over
// `destination`, replacing what is there.
CopyResult copyFileReplacing(const std::string& source, const std::string& destination);

// Takes the read-only mark off a file, so that a copy can replace it; changes
// nothing for a file without it, a folder or a missing path.
void clearReadOnly(const std::string& path);

// Loads the library by the system's search order and keeps it loaded. Nothing
// when it loads; otherwise the system's own words for why not ("The specified
// module could not be found.").
std::optional<std::string> libraryLoadFailure(const std::string& name);

// Starts `program` through the shell with these parameters in `folder`, shown
// normally, and does not wait for it.
void startProgram(const std::string& program, const std::string& parameters, const std::string& folder);

// Ends the process with status 0. Only a test's fake returns from it.
void endProcess();
