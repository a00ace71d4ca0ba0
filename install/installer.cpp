// The installation check and the self-installation into the system folder.
// The same logic on every platform that has a system folder; all its work is
// done through install/install_platform.h. Paths are built whole, whatever
// their length.
#include "install/installer.h"

#include <optional>
#include <string>

#include "app/program_strings.h"
#include "install/file_version.h"
#include "install/glut_library.h"
#include "install/install_platform.h"

namespace {

constexpr char kInstallPrompt[] =
    "Nimbral ScreenSaver 1.0 is not currently installed.\n\nWould you like to install it?";
constexpr char kInstalledSaverSuffix[] = "\\Nimbral (OpenGL).scr";
constexpr char kInstalledLibrarySuffix[] = "\\glut32.dll";
// Where the running program's path is unknown: the file of this name in the
// current directory.
constexpr char kSaverSourceName[] = "Install.exe";
constexpr char kControlPanelProgram[] = "Rundll32.exe";
// The path follows the one space unquoted: that is how the control panel's
// entry takes it.
constexpr char kControlPanelPrefix[] = "desk.cpl,InstallScreenSaver ";
// What the update question shows for an installed copy without a version.
constexpr char kUnknownVersion[] = "unknown version";

constexpr char kNoSystemFolderError[] = "Installation Error: Can't find system folder.";
constexpr char kSaverCopyError[] = "Installation Error: Can't copy 'Nimbral (OpenGL).scr' to system folder.";
constexpr char kLibraryCopyError[] = "Installation Error: Can't copy 'glut32.dll' to system folder.";
// What to do where Windows' reason alone does not say it.
constexpr char kAdministratorAdvice[] =
    "Run Install.exe as an administrator: right-click it and choose \"Run as administrator\".";
constexpr char kInUseAdvice[] =
    "Close the Screen Saver Settings (their preview runs the installed copy), then run Install.exe again.";
constexpr char kApprovalDeclined[] =
    "Installing Nimbral ScreenSaver needs an administrator's approval, which was not given. Nothing was "
    "changed.\n\nTo install it, run Install.exe again and choose Yes when Windows asks for the approval.";

// The switch of the start that the installer makes of itself with the
// administrator's rights: it does the installation the first start was asked
// for, without asking again, and ends.
constexpr char kInstallOnlySwitch[] = "/install";

struct InstalledPaths {
    std::string folder;
    std::string saver;
    std::string library;
};

// The two files to copy: the running program and the library beside it, or
// files of the bare names in the current directory.
struct SourcePaths {
    std::string saver;
    std::string library;
};

// What a start does about the installation once the user agrees.
enum class Work {
    kInstall,  // the screen saver, and the library where the system folder has none that works
    kRepair,   // the library alone, beside an installed screen saver of this version or newer
};

struct Plan {
    Work work;
    bool replacing;  // the user agreed to replace an installed copy of the screen saver
    std::string question;
};

std::string updatePrompt(const std::string& installed, const std::string& running)
{
    return "An older Nimbral ScreenSaver (" + installed +
           ") is installed.\n\nWould you like to replace it with " + running + "?";
}

std::string repairPrompt(LibraryFault fault)
{
    const char* state = fault == LibraryFault::kMissing ? "is missing" : "cannot be used";
    return std::string("Nimbral ScreenSaver is installed, but its GLUT library glut32.dll ") + state +
           ".\n\nWould you like to put a working one in place?";
}

// The question for an installed file: offered only when the running program's
// version is known and the file's is older, or missing altogether.
std::optional<std::string> updateQuestion(const std::string& installedSaver)
{
    const std::string program = programPath();
    const std::optional<FileVersion> running = program.empty() ? std::nullopt : fileVersion(program);
    if (!running)
        return std::nullopt;
    const std::optional<FileVersion> installed = fileVersion(installedSaver);
    if (installed && !isOlderVersion(*installed, *running))
        return std::nullopt;
    return updatePrompt(installed ? versionText(*installed) : kUnknownVersion, versionText(*running));
}

// What to ask the user about the installed copy, an entry of kind `present`,
// or nothing when it is left alone.
std::optional<std::string> installQuestion(EntryKind present, const std::string& installedSaver)
{
    switch (present) {
    case EntryKind::kMissing:
        return std::string(kInstallPrompt);
    case EntryKind::kFolder:
        // A folder of that name counts as installed, and is never replaced.
        return std::nullopt;
    case EntryKind::kFile:
        break;
    }
    return updateQuestion(installedSaver);
}

// The program installs its own file, whatever it is called: a browser saves a
// second download as "Install (1).exe", beside the first one. The library comes
// from the program's folder, where the user unpacked the two: the current
// directory is that folder only when the program was started from it, and "Run
// as administrator" starts it in the system folder.
SourcePaths findSources()
{
    const std::string program = programPath();
    if (program.empty())
        return {kSaverSourceName, kGlutLibraryName};
    const std::size_t lastSeparator = program.rfind('\\');
    const std::string folder = lastSeparator == std::string::npos ? "" : program.substr(0, lastSeparator + 1);
    return {program, folder + kGlutLibraryName};
}

// The box for a library that nothing at hand can replace: the one the
// installation would rely on is named, and what to do.
std::string noUsableLibraryText(const InstalledPaths& installed, const LibraryCheck& installedLibrary,
                                const SourcePaths& sources, const LibraryCheck& sourceLibrary)
{
    if (sourceLibrary.fault != LibraryFault::kMissing)
        return unusableGlutLibraryText(sources.library, sourceLibrary, "");
    if (installedLibrary.fault != LibraryFault::kMissing)
        return unusableGlutLibraryText(installed.library, installedLibrary, "");
    return missingGlutLibraryText("");
}

// A failure box: the error's own line, then the system's reason on a line of its
// own, and what to do where the reason alone does not say it.
void showCopyError(const char* error, const CopyResult& copy)
{
    std::string advice;
    if (copy.refusal == CopyRefusal::kAccessDenied)
        advice = std::string("\n\n") + kAdministratorAdvice;
    if (copy.refusal == CopyRefusal::kInUse)
        advice = std::string("\n\n") + kInUseAdvice;
    showErrorBox(kMessageCaption, std::string(error) + "\n" + copy.failureReason + advice);
}

// The first copy of an installation, refused for lack of rights: Windows lets
// only programs that run with the administrator's rights write to the system
// folder, not every program an administrator starts. The program starts itself
// again with them, which Windows asks the user to approve (User Account
// Control), to do the same work without asking again. A start that is that one
// says what to do instead.
void elevateOrExplain(const char* error, const CopyResult& copy, bool relaunched)
{
    const std::string program = programPath();
    if (relaunched || program.empty()) {
        showCopyError(error, copy);
        return;
    }
    switch (startElevatedAndWait(program, kInstallOnlySwitch)) {
    case ElevatedStart::kEnded:
        return;
    case ElevatedStart::kDeclined:
        showErrorBox(kMessageCaption, kApprovalDeclined);
        return;
    case ElevatedStart::kFailed:
        showCopyError(error, copy);
        return;
    }
}

// Whether the first copy went through; where it did not, the user has been told,
// or the elevated start has done the work.
bool firstCopy(const char* error, const std::string& source, const std::string& destination, bool relaunched)
{
    const CopyResult copy = copyFileReplacing(source, destination);
    if (copy.copied)
        return true;
    if (copy.refusal == CopyRefusal::kAccessDenied)
        elevateOrExplain(error, copy, relaunched);
    else
        showCopyError(error, copy);
    return false;
}

void installFiles(const InstalledPaths& installed, const SourcePaths& sources, const Plan& plan,
                  bool copiesLibrary, bool relaunched)
{
    // A read-only mark, as copies from discs and some administrators leave,
    // must not stop a replacement the user agreed to.
    if (plan.replacing)
        clearReadOnly(installed.saver);
    // Nothing more where it fails, so that a failed copy leaves the system as it
    // was: no library without its program, and the control panel not asked to
    // select a file that is missing or was not replaced.
    if (!firstCopy(kSaverCopyError, sources.saver, installed.saver, relaunched))
        return;
    // Not waited for.
    startProgram(kControlPanelProgram, kControlPanelPrefix + installed.saver, installed.folder);
    // A library there that works is never replaced, whatever its version.
    if (!copiesLibrary)
        return;
    const CopyResult library = copyFileReplacing(sources.library, installed.library);
    if (!library.copied)
        showCopyError(kLibraryCopyError, library);
}

// What this start offers, once the screen saver's entry is known and the
// library checked: nothing when all is in place, or when nothing at hand could
// mend what is wrong.
std::optional<Plan> planFor(EntryKind present, const std::optional<std::string>& question,
                            const InstalledPaths& installed, const SourcePaths& sources,
                            const LibraryCheck& installedLibrary, const LibraryCheck& sourceLibrary)
{
    if (question)
        return Plan{Work::kInstall, present == EntryKind::kFile, *question};
    // A library that a 64-bit program cannot load, or that lacks what Nimbral
    // calls, serves no program that a working one could break.
    if (present != EntryKind::kFile || installedLibrary.fault == LibraryFault::kNone ||
        sourceLibrary.fault != LibraryFault::kNone || sources.library == installed.library)
        return std::nullopt;
    return Plan{Work::kRepair, false, repairPrompt(installedLibrary.fault)};
}

}  // namespace

void runInstaller()
{
    const std::string folder = systemFolder();
    if (folder.empty()) {
        showErrorBox(kMessageCaption, kNoSystemFolderError);
        return;
    }
    const bool relaunched = firstArgument() == kInstallOnlySwitch;
    const InstalledPaths installed{folder, folder + kInstalledSaverSuffix, folder + kInstalledLibrarySuffix};
    const EntryKind present = entryKind(installed.saver);
    // A folder of the screen saver's name is left alone, and what it holds.
    if (present == EntryKind::kFolder && !relaunched)
        return;
    const std::optional<std::string> question = installQuestion(present, installed.saver);
    const SourcePaths sources = findSources();
    const LibraryCheck installedLibrary = checkGlutLibraryFile(installed.library);
    const bool copiesLibrary = installedLibrary.fault != LibraryFault::kNone;
    const LibraryCheck sourceLibrary = copiesLibrary ? checkGlutLibraryFile(sources.library) : LibraryCheck{};
    const std::optional<Plan> plan =
        planFor(present, question, installed, sources, installedLibrary, sourceLibrary);
    if (!plan) {
        // The elevated start has nothing left to do.
        if (relaunched)
            endProcess();
        return;
    }
    // Not asked, when Yes could only install a program that cannot start. A
    // library that fails the check is never copied.
    if (copiesLibrary && sourceLibrary.fault != LibraryFault::kNone) {
        showErrorBox(kMessageCaption,
                     noUsableLibraryText(installed, installedLibrary, sources, sourceLibrary));
        endProcess();
        return;
    }
    // Nothing remembers a No: the next start asks again.
    if (!relaunched && !askYesNo(kMessageCaption, plan->question))
        return;
    if (plan->work == Work::kRepair)
        firstCopy(kLibraryCopyError, sources.library, installed.library, relaunched);
    else
        installFiles(installed, sources, *plan, copiesLibrary, relaunched);
    endProcess();
}
