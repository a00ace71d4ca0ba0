/*
 * Plays the system that the installer works on, held in memory: calls note their name and
 * arguments in fakeSystem.operations and answer from the files, sets and flags a test has put into
 * fakeSystem. Copies, removed marks and cleared read-only flags change that state, so later calls
 * see their effect. An elevated start runs the installer again on the same state, which puts both
 * runs into one list of operations. Since the state is global, resetFakeSystem must come before a
 * test sets up its own.
 */
#include "tests/install/fake_install_platform.h"

#include "install/install_platform.h"
#include "install/installer.h"
#include "tests/install/library_images.h"

FakeInstallSystem fakeSystem;
const char kFileNotFoundReason[] = "The system cannot find the file specified.";
const char kAccessDeniedReason[] = "Access is denied.";
const char kSharingViolationReason[] =
    "The process cannot access the file because it is being used by another process.";

// The order of the arguments counts: a copy from A to B differs from one from B to A.
bool operator==(const Operation& left, const Operation& right)
{
    return left.name == right.name && left.arguments == right.arguments;
}

// GoogleTest calls this by its name to show an operation in a failure, as askYesNo("caption",
// "text"). Quotes and backslashes inside an argument are printed unescaped.
void PrintTo(const Operation& operation, std::ostream* out)
{
    *out << operation.name << "(";
    for (std::size_t i = 0; i < operation.arguments.size(); ++i)
        *out << (i == 0 ? "\"" : ", \"") << operation.arguments[i] << "\"";
    *out << ")";
}

void resetFakeSystem(const std::string& folder)
{
    // The fresh object also drops the recorded operations. The folder must be set after it, or it
    // would be wiped too.
    fakeSystem = FakeInstallSystem{};
    fakeSystem.systemFolder = folder;
}

namespace {

// These are the Windows system error codes for the three refusals that copyRefusedWith puts into
// words.
constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kSharingViolation = 32;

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
    // Paths match by their exact text, so another letter case or separator names another entry. A
    // path listed both ways counts as a folder.
    record("entryKind", {path});
    if (fakeSystem.folders.count(path) != 0)
        return EntryKind::kFolder;
    return fakeSystem.files.count(path) != 0 ? EntryKind::kFile : EntryKind::kMissing;
}

std::optional<FileVersion> fileVersion(const std::string& path)
{
    record("fileVersion", {path});
    const auto file = fakeSystem.files.find(path);
    // An entry stored without a version gives the same empty answer as an absent file; entryKind
    // tells the two apart.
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

// Like the system: a file over a folder or a read-only file is refused, as is
// one into the system folder without the rights it needs, or over a file in
// use; a file over a file replaces it.
CopyResult copyFileReplacing(const std::string& source, const std::string& destination)
{
    record("copyFileReplacing", {source, destination});
    const auto file = fakeSystem.files.find(source);
    if (file == fakeSystem.files.end())
        return copyRefusedWith(kFileNotFound);
    // The added backslash keeps neighbours out: with the system folder C:\Sys, C:\Sys\a.dll needs
    // the rights and C:\Sys2\a.dll does not.
    const bool lacksRights = fakeSystem.systemFolderNeedsAdministrator && !fakeSystem.elevated &&
                             destination.rfind(fakeSystem.systemFolder + "\\", 0) == 0;
    if (fakeSystem.folders.count(destination) != 0 || fakeSystem.readOnly.count(destination) != 0 ||
        lacksRights)
        return copyRefusedWith(kAccessDenied);
    // Asked after the rights, so a destination both read-only and in use reports access denied.
    if (fakeSystem.inUse.count(destination) != 0)
        return copyRefusedWith(kSharingViolation);
    // The refusals have all returned by now, so a refused copy changes nothing but the list of
    // operations.
    fakeSystem.files[destination] = file->second;
    // The mark travels with the file: a marked source marks the copy, and an unmarked one clears
    // the mark of the file it replaces.
    if (fakeSystem.downloadMarked.count(source) != 0)
        fakeSystem.downloadMarked.insert(destination);
    else
        fakeSystem.downloadMarked.erase(destination);
    // A source without contents of its own must clear the destination's, or fileContents would
    // still give the replaced file's bytes instead of the default image.
    const auto content = fakeSystem.contents.find(source);
    if (content != fakeSystem.contents.end())
        fakeSystem.contents[destination] = content->second;
    else
        fakeSystem.contents.erase(destination);
    return {true, {}, CopyRefusal::kNone, 0};
}

// Not recorded: the copies that come to it are.
CopyResult copyRefusedWith(std::uint32_t errorCode)
{
    // The code is handed back unchanged beside the kind of refusal. One without a case here, such
    // as 87, becomes "Windows error 87." and kOther.
    switch (errorCode) {
    case kFileNotFound:
        return {false, kFileNotFoundReason, CopyRefusal::kOther, errorCode};
    case kAccessDenied:
        return {false, kAccessDeniedReason, CopyRefusal::kAccessDenied, errorCode};
    case kSharingViolation:
        return {false, kSharingViolationReason, CopyRefusal::kInUse, errorCode};
    default:
        return {false, "Windows error " + std::to_string(errorCode) + ".", CopyRefusal::kOther, errorCode};
    }
}

void removeDownloadMark(const std::string& path)
{
    record("removeDownloadMark", {path});
    fakeSystem.downloadMarked.erase(path);
}

bool takeInstallerLock()
{
    record("takeInstallerLock", {});
    // No holder is kept, so the run inside startElevatedAndWait gets the same answer as the one
    // around it. Whether each lock is released shows only in the operations.
    return !fakeSystem.anotherInstallerRuns;
}

void releaseInstallerLock()
{
    record("releaseInstallerLock", {});
}

std::optional<std::string> fileContents(const std::string& path)
{
    record("fileContents", {path});
    if (fakeSystem.files.count(path) == 0)
        return std::nullopt;
    const auto content = fakeSystem.contents.find(path);
    // A file that a test lists without contents reads as a 64-bit GLUT library with its entry
    // points.
    return content != fakeSystem.contents.end() ? content->second : glutLibraryImage();
}

// A start that ends runs the installer again in its place, its calls recorded
// between this one and "elevatedStartEnded"; its status is what it last ended with.
ElevatedOutcome startElevatedAndWait(const std::string& program, const std::string& parameters)
{
    record("startElevatedAndWait", {program, parameters});
    // Any other outcome returns before the second run, with an empty exit status and no
    // "elevatedStartEnded" recorded.
    if (fakeSystem.elevatedStart != ElevatedStart::kEnded)
        return {fakeSystem.elevatedStart, {}};
    // The rights belong to the inner run alone and are put back after it, so the outer installer
    // goes on with those it had. Approval may also leave the inner run without rights.
    const bool userElevated = fakeSystem.elevated;
    fakeSystem.elevated = fakeSystem.approvalGivesRights;
    // As the program's start decides it from its first argument.
    runInstaller(parameters == kInstallOnlySwitch ? InstallerStart::kInstallOnly : InstallerStart::kAsked);
    fakeSystem.elevated = userElevated;
    ElevatedOutcome outcome{ElevatedStart::kEnded, {}};
    // Must be read before "elevatedStartEnded" is recorded, which would become the last operation
    // and could leave this reference dangling. If the run did not finish with endProcess, the exit
    // status stays empty.
    const Operation& last = fakeSystem.operations.back();
    if (last.name == "endProcess")
        outcome.exitStatus = static_cast<std::uint32_t>(std::stoul(last.arguments.at(0)));
    record("elevatedStartEnded", {});
    return outcome;
}

void clearReadOnly(const std::string& path)
{
    record("clearReadOnly", {path});
    // A later copyFileReplacing to this path is then no longer refused for being read-only.
    fakeSystem.readOnly.erase(path);
}

std::optional<std::string> libraryLoadFailure(const std::string& path)
{
    record("libraryLoadFailure", {path});
    // The answer is the same for whichever path is asked about.
    return fakeSystem.libraryLoadFailure;
}

// Not recorded: it is asked of every entry point in turn.
bool libraryHasFunction(const std::string& /*path*/, const char* function)
{
    // Functions count as present unless a test lists them as lacking.
    return fakeSystem.functionsLacking.count(function) == 0;
}

void startProgram(const std::string& program, const std::string& parameters, const std::string& folder)
{
    record("startProgram", {program, parameters, folder});
}

// Recorded only: the installer must call it last, so the test sees it return.
void endProcess(std::uint32_t status)
{
    record("endProcess", {std::to_string(status)});
}
