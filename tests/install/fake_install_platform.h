// A recording fake of the self-installation's system calls: a system folder,
// a set of existing files, the user's answer, and every call in order.
#pragma once

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

struct Operation {
    std::string name;
    std::vector<std::string> arguments;
};

bool operator==(const Operation& left, const Operation& right);
// So that a failing comparison shows the calls readably.
void PrintTo(const Operation& operation, std::ostream* out);

struct FakeInstallSystem {
    // Zero for a lookup that fails.
    std::size_t systemFolderLength = 0;
    std::string systemFolder;
    // The running program's full path; empty for a lookup that fails.
    std::string programPath = "C:\\Users\\me\\Downloads\\Nimbral\\Install.exe";
    // Paths of every existing file or folder; bare names are in the current directory.
    std::set<std::string> entries;
    bool answerYes = false;
    std::vector<Operation> operations;
};

extern FakeInstallSystem fakeSystem;

// A fresh system whose folder is `folder`, or whose lookup fails when it is empty.
void resetFakeSystem(const std::string& folder);
