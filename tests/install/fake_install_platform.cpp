#include "tests/install/fake_install_platform.h"

#include <algorithm>
#include <cstring>

#include "install/install_platform.h"

FakeInstallSystem fakeSystem;

bool operator==(const Operation& left, const Operation& right)
{
    return left.name == right.name && left.arguments == right.arguments;
}

void PrintTo(const Operation& operation, std::ostream* out)
{
    *out << operation.name << "(";
    for (std::size_t i = 0; i < operation.arguments.size(); ++i)
        *out << (i == 0 ? "\"" : ", \"") << operation.arguments[i] << "\"";
    *out << ")";
}

void resetFakeSystem(const std::string& folder)
{
    fakeSystem = FakeInstallSystem{};
    fakeSystem.systemFolder = folder;
    fakeSystem.systemFolderLength = folder.size();
}

namespace {

void record(const char* name, std::vector<std::string> arguments)
{
    fakeSystem.operations.push_back(Operation{name, std::move(arguments)});
}

}  // namespace

std::size_t lookUpSystemFolder(char* folder, std::size_t capacity)
{
    record("lookUpSystemFolder", {std::to_string(capacity)});
    const std::size_t length = fakeSystem.systemFolderLength;
    // Like the system: a folder that does not fit is not written, and the
    // size it would need, with its terminating zero, is returned.
    if (length == 0 || length >= capacity)
        return length == 0 ? 0 : length + 1;
    std::memcpy(folder, fakeSystem.systemFolder.c_str(), length + 1);
    return length;
}

std::size_t lookUpProgramPath(char* path, std::size_t capacity)
{
    record("lookUpProgramPath", {std::to_string(capacity)});
    const std::string& program = fakeSystem.programPath;
    if (program.empty() || capacity == 0)
        return 0;
    // Like the system: a path that does not fit is cut short, still terminated,
    // and its length is given as the buffer's.
    const std::size_t written = std::min(program.size(), capacity - 1);
    std::memcpy(path, program.c_str(), written);
    path[written] = '\0';
    return program.size() < capacity ? program.size() : capacity;
}

bool entryExists(const char* path)
{
    record("entryExists", {path});
    return fakeSystem.entries.count(path) != 0;
}

bool askYesNo(const char* caption, const char* text)
{
    record("askYesNo", {caption, text});
    return fakeSystem.answerYes;
}

void showErrorBox(const char* caption, const char* text)
{
    record("showErrorBox", {caption, text});
}

bool copyFileReplacing(const char* source, const char* destination)
{
    record("copyFileReplacing", {source, destination});
    if (fakeSystem.entries.count(source) == 0)
        return false;
    fakeSystem.entries.insert(destination);
    return true;
}

void startProgram(const char* program, const char* parameters, const char* folder)
{
    record("startProgram", {program, parameters, folder});
}

// Recorded only: the installer must call it last, so the test sees it return.
void endProcess()
{
    record("endProcess", {});
}
