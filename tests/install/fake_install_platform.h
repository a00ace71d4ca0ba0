// A recording fake of the self-installation's system calls: a system folder,
// the files and folders that exist with the versions the files carry, the
// user's answer, and every call in order.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "install/file_version.h"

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
    bool answerYes = false;
    std::vector<Operation> operations;
};

extern FakeInstallSystem fakeSystem;

// A fresh system whose folder is `folder`, or whose lookup fails when it is empty.
void resetFakeSystem(const std::string& folder);
