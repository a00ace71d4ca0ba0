// A recording fake of the self-installation's system calls: a system folder,
// the files and folders that exist with the versions the files carry and their
// read-only marks, the user's answer, and every call in order.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "install/file_version.h"
#include "install/install_platform.h"

struct Operation {
    std::string name;
    std::vector<std::string> arguments;
};

bool operator==(const Operation& left, const Operation& right);
// So that a failing comparison shows the calls readably.
void PrintTo(const Operation& operation, std::ostream* out);

struct FakeInstallSystem {
    // Empty for a lookup that fails.
    std::string systemFolder;
    // The running program's full path; empty for a lookup that fails.
    std::string programPath = "C:\\Users\\me\\Downloads\\Nimbral\\Install.exe";
    // Paths of every existing file, with the version its resource carries
    // (none: no version resource); bare names are in the current directory.
    std::map<std::string, std::optional<FileVersion>> files;
    std::set<std::string> folders;
    // Files marked read-only: a copy over one is refused until the mark is cleared.
    std::set<std::string> readOnly;
    // What files hold, where it matters: a file of `files` not named here
    // holds a 64-bit glut32.dll with every entry point Nimbral may call.
    std::map<std::string, std::string> contents;
    // Files another program has open: a copy over one is refused.
    std::set<std::string> inUse;
    // Only a process with the administrator's rights may write to the system folder.
    bool systemFolderNeedsAdministrator = false;
    bool elevated = false;
    // How a start asked for the administrator's rights comes out. One that
    // ends is this installer run again with the switch it was given, with the
    // rights when `approvalGivesRights`, and its exit status is read back.
    ElevatedStart elevatedStart = ElevatedStart::kEnded;
    bool approvalGivesRights = true;
    // Another installer holds the installers' lock.
    bool anotherInstallerRuns = false;
    // Files that carry the mark of a download: a copy takes it along.
    std::set<std::string> downloadMarked;
    // Why the GLUT library does not load; none: it loads.
    std::optional<std::string> libraryLoadFailure;
    // Entry points the loaded GLUT library lacks.
    std::set<std::string> functionsLacking;
    bool answerYes = false;
    std::vector<Operation> operations;
};

extern FakeInstallSystem fakeSystem;

// The reasons the fake's copies give, as Windows words them, for the error
// codes ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED and ERROR_SHARING_VIOLATION.
extern const char kFileNotFoundReason[];
extern const char kAccessDeniedReason[];
extern const char kSharingViolationReason[];

// A fresh system whose folder is `folder`, or whose lookup fails when it is empty.
void resetFakeSystem(const std::string& folder);
