/*
 * Answers the installer's system calls from maps and sets in memory. Each call is added to
 * fakeSystem.operations before its outcome is decided, so failed calls are listed too. Later calls
 * see the effects of earlier ones: a copied file is then found by entryKind and fileVersion. A
 * test resets the system, fills in its state, runs the installer and compares the list.
 */
#include "tests/install/fake_install_platform.h"

#include "install/install_platform.h"

FakeInstallSystem fakeSystem;
const char kFileNotFoundReason[] = "The system cannot find the file specified.";
const char kAccessDeniedReason[] = "Access is denied.";

bool operator==(const Operation& left, const Operation& right)
{
    return left.name == right.name && left.arguments == right.arguments;
}

// Prints a call as copyFileReplacing("a", "b"); quotes inside an argument are not escaped.
void PrintTo(const Operation& operation, std::ostream* out)
{
    *out << operation.name << "(";
    for (std::size_t i = 0; i < operation.arguments.size(); ++i)
        *out << (i == 0 ? "\"" : ", \"") << operation.arguments[i] << "\"";
    *out << ")";
}

void resetFakeSystem(const std::string& folder)
{
    // Everything returns to its default, programPath included, so a test must set its own state
    // after this call.
    fakeSystem = FakeInstallSystem{};
    fakeSystem.systemFolder = folder;
}

namespace {

void record(const char* name, std::vector<std::string> arguments)
{
    fakeSystem.operations.push_back(Operation{name, std::move(arguments)});
}

}  // namespace

std::string systemFolder()
{
    record("systemFolder", {});
    return fakeSystem.systemFolder;
}

std::string programPath()
{
    record("programPath", {});
    return fakeSystem.programPath;
}

EntryKind entryKind(const std::string& path)
{
    record("entryKind", {path});
    // A path listed both as a folder and as a file counts as a folder.
    if (fakeSystem.folders.count(path) != 0)
        return EntryKind::kFolder;
    return fakeSystem.files.count(path) != 0 ? EntryKind::kFile : EntryKind::kMissing;
}

std::optional<FileVersion> fileVersion(const std::string& path)
{
    record("fileVersion", {path});
    const auto file = fakeSystem.files.find(path);
    // A missing file and a file without a version resource both give an empty result.
    return file == fakeSystem.files.end() ? std::nullopt : file->second;
}

bool askYesNo(const std::string& caption, const std::string& text)
{
    record("askYesNo", {caption, text});
    return fakeSystem.answerYes;
}

void showErrorBox(const std::string& caption, const std::string& text)
{
    record("showErrorBox", {caption, text});
}

// Like the system: a file over a folder or a read-only file is refused, a file
// over a file replaces it.
CopyResult copyFileReplacing(const std::string& source, const std::string& destination)
{
    record("copyFileReplacing", {source, destination});
    const auto file = fakeSystem.files.find(source);
    // The source is looked up first, so a missing source is the reason given even where the
    // destination would be refused too.
    if (file == fakeSystem.files.end())
        return {false, kFileNotFoundReason};
    if (fakeSystem.folders.count(destination) != 0 || fakeSystem.readOnly.count(destination) != 0)
        return {false, kAccessDeniedReason};
    // The version travels with the file. Inserting into a std::map leaves `file` valid.
    fakeSystem.files[destination] = file->second;
    return {true, {}};
}

void clearReadOnly(const std::string& path)
{
    record("clearReadOnly", {path});
    // Does nothing for a path that has no mark.
    fakeSystem.readOnly.erase(path);
}

std::optional<std::string> libraryLoadFailure(const std::string& name)
{
    record("libraryLoadFailure", {name});
    return fakeSystem.libraryLoadFailure;
}

void startProgram(const std::string& program, const std::string& parameters, const std::string& folder)
{
    record("startProgram", {program, parameters, folder});
}

// Recorded only: the installer must call it last, so the test sees it return.
void endProcess()
{
    record("endProcess", {});
}
