// The operating-system calls of the self-installation, one implementation per
// platform. Only Windows has one; the tests link a recording fake here.
//
// Paths and texts are UTF-8 of any length: the Windows implementation hands
// them to the wide-character calls, so a folder named in any script works,
// whatever the system's ANSI code page.
#pragma once

#include <cstdint>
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

// Why a copy was refused, where what to do about it differs.
enum class CopyRefusal {
    kNone,
    kAccessDenied,  // the user lacks the rights to write there
    kInUse,         // another program has the file open (a running preview)
    kOther,
};

// What a copy came to: the system's own words for why it failed ("Access is
// denied.") and its error code, or nothing when the file was copied.
struct CopyResult {
    bool copied = false;
    std::string failureReason;
    CopyRefusal refusal = CopyRefusal::kNone;
    std::uint32_t errorCode = 0;
};

// Copies `source` (a full path, or a bare name looked up in the current directory) over
// `destination`, replacing what is there.
CopyResult copyFileReplacing(const std::string& source, const std::string& destination);

// A copy refused with the system's error code `errorCode`, as copyFileReplacing
// reports it: how another process's copy failed, from the code it passed on.
CopyResult copyRefusedWith(std::uint32_t errorCode);

// Removes the mark that the file came from the internet (its Zone.Identifier
// stream, which a copy takes along), so that starting it brings no security
// warning; nothing for a file without one.
void removeDownloadMark(const std::string& path);

// Takes the lock that only one installer of the user's session holds at a
// time; false when another holds it.
bool takeInstallerLock();

// Gives the lock up again, for a start that goes on to run the program.
void releaseInstallerLock();

// Takes the read-only mark off a file, so that a copy can replace it; changes
// nothing for a file without it, a folder or a missing path.
void clearReadOnly(const std::string& path);

// The whole content of a file, read as data; none when it cannot be read (a
// missing file, a folder) or is far larger than any library.
std::optional<std::string> fileContents(const std::string& path);

// Loads the library of this full path and keeps it loaded. Nothing when it
// loads; otherwise the system's own words for why not ("The specified module
// could not be found."), the file's name put in where they name it.
std::optional<std::string> libraryLoadFailure(const std::string& path);

// Whether the library of this full path, loaded above, has the function.
bool libraryHasFunction(const std::string& path, const char* function);

// Starts `program` through the shell with these parameters in `folder`, shown
// normally, and does not wait for it.
void startProgram(const std::string& program, const std::string& parameters, const std::string& folder);

// How a start with the administrator's rights came out.
enum class ElevatedStart {
    kEnded,     // it ran, with the rights the user approved, and has ended
    kDeclined,  // the user declined the approval
    kFailed,    // it could not be started at all
};

struct ElevatedOutcome {
    ElevatedStart start = ElevatedStart::kFailed;
    // The exit status of a start that ended; none where the system gave no way to read it.
    std::optional<std::uint32_t> exitStatus;
};

// Starts `program` again with these parameters and the administrator's rights,
// which the system asks the user to approve, and waits until it ends.
ElevatedOutcome startElevatedAndWait(const std::string& program, const std::string& parameters);

// Ends the process with this status. Only a test's fake returns from it.
void endProcess(std::uint32_t status = 0);
