// The installation check and the self-installation into the system folder.
// The same logic on every platform that has a system folder; all its work is
// done through install/install_platform.h. Paths are built whole, whatever
// their length.
#include "install/installer.h"

#include <cstdint>
#include <optional>
#include <string>

#include "base/program_strings.h"
#include "base/version.h"
#include "install/file_version.h"
#include "install/glut_library.h"
#include "install/install_platform.h"
#include "install/path_parts.h"

namespace {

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

// That status: 0 when every file is in place; otherwise which copy failed
// and the system's error code of its refusal, in the low 16 bits. The bit that
// Windows leaves to applications' own codes marks them as ours.
constexpr std::uint32_t kOwnStatus = 0x20000000;
constexpr std::uint32_t kSaverCopyFailed = kOwnStatus | 0x10000;
constexpr std::uint32_t kLibraryCopyFailed = kOwnStatus | 0x20000;
// Nothing copied, and the elevated start's own box has said why.
constexpr std::uint32_t kNothingCopied = kOwnStatus | 0x30000;
constexpr std::uint32_t kStepBits = 0xFFFF0000;
constexpr std::uint32_t kErrorCodeBits = 0x0000FFFF;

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

// What the copies came to: the one that failed, which ended the work, and how.
enum class CopyStep { kNone, kSaver, kLibrary };
struct Outcome {
    CopyStep failed = CopyStep::kNone;
    CopyResult copy;
};

std::string installPrompt(const std::string& version)
{
    return "Nimbral ScreenSaver " + version + " is not currently installed.\n\nWould you like to install it?";
}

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

// What to do where Windows' reason alone does not say it; `installer` is the
// running program's own file name.
std::string administratorAdvice(const std::string& installer)
{
    return "Run " + installer + " as an administrator: right-click it and choose \"Run as administrator\".";
}

std::string inUseAdvice(const std::string& installer)
{
    return "Close the Screen Saver Settings (their preview runs the installed copy), then run " + installer +
           " again.";
}

std::string approvalDeclinedText(const std::string& installer)
{
    return "Installing Nimbral ScreenSaver needs an administrator's approval, which was not given. Nothing "
           "was changed.\n\nTo install it, run " +
           installer + " again and choose Yes when Windows asks for the approval.";
}

// The running program's version, as its version resource carries it (made from
// the project's version); none when its file cannot be read.
std::optional<FileVersion> runningVersion()
{
    const std::string program = programPath();
    return program.empty() ? std::nullopt : fileVersion(program);
}

// The question for an installed file: offered only when the running program's
// version is known and the file's is older, or missing altogether.
std::optional<std::string> updateQuestion(const std::string& installedSaver)
{
    const std::optional<FileVersion> running = runningVersion();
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
    case EntryKind::kMissing: {
        // The version the update question and the about box name too.
        const std::optional<FileVersion> running = runningVersion();
        return installPrompt(running ? versionText(*running) : NIMBRAL_VERSION);
    }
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
    return {program, glutLibraryBeside(program).value_or(kGlutLibraryName)};
}

// The box for a library that nothing at hand can replace: the one the
// installation would rely on is named, and what to do.
std::string noUsableLibraryText(const InstalledPaths& installed, const LibraryCheck& installedLibrary,
                                const SourcePaths& sources, const LibraryCheck& sourceLibrary)
{
    const bool besideFaulty = sourceLibrary.fault != LibraryFault::kMissing;
    const std::string& path = besideFaulty ? sources.library : installed.library;
    const std::string advice =
        glutLibraryAdvice(libraryPlace(path, sources.saver, installed.folder), fileNameOf(sources.saver));
    if (besideFaulty)
        return unusableGlutLibraryText(path, sourceLibrary, "", advice);
    if (installedLibrary.fault != LibraryFault::kMissing)
        return unusableGlutLibraryText(path, installedLibrary, "", advice);
    return missingGlutLibraryText("", advice);
}

// A failure box: the error's own line, then the system's reason on a line of its
// own, and what to do where the reason alone does not say it.
void showCopyError(const Outcome& outcome, const std::string& installer)
{
    const CopyResult& copy = outcome.copy;
    std::string advice;
    if (copy.refusal == CopyRefusal::kAccessDenied)
        advice = "\n\n" + administratorAdvice(installer);
    if (copy.refusal == CopyRefusal::kInUse)
        advice = "\n\n" + inUseAdvice(installer);
    const char* error = outcome.failed == CopyStep::kSaver ? kSaverCopyError : kLibraryCopyError;
    showErrorBox(kMessageCaption, std::string(error) + "\n" + copy.failureReason + advice);
}

CopyResult copyIntoSystemFolder(const std::string& source, const std::string& destination)
{
    CopyResult copy = copyFileReplacing(source, destination);
    // A copy takes the source's streams along, the mark of a download among them.
    if (copy.copied)
        removeDownloadMark(destination);
    return copy;
}

// The copies of the work agreed to. The screen saver first, and nothing more
// where it fails, so that a failed copy leaves the system as it was: no
// library without its program.
Outcome copyFiles(const InstalledPaths& installed, const SourcePaths& sources, const Plan& plan,
                  bool copiesLibrary)
{
    if (plan.work == Work::kInstall) {
        // A read-only mark, as copies from discs and some administrators leave,
        // must not stop a replacement the user agreed to.
        if (plan.replacing)
            clearReadOnly(installed.saver);
        const CopyResult saver = copyIntoSystemFolder(sources.saver, installed.saver);
        if (!saver.copied)
            return {CopyStep::kSaver, saver};
        // A library there that works is never replaced, whatever its version.
        if (!copiesLibrary)
            return {};
    }
    const CopyResult library = copyIntoSystemFolder(sources.library, installed.library);
    return library.copied ? Outcome{} : Outcome{CopyStep::kLibrary, library};
}

std::uint32_t statusOf(const Outcome& outcome)
{
    const std::uint32_t code = outcome.copy.errorCode & kErrorCodeBits;
    switch (outcome.failed) {
    case CopyStep::kNone:
        return 0;
    case CopyStep::kSaver:
        return kSaverCopyFailed | code;
    case CopyStep::kLibrary:
        return kLibraryCopyFailed | code;
    }
    return 0;
}

// What the elevated start's exit status says it did; none when its own box has
// said it. A status that is not ours (the start was ended from outside) leaves
// what the user's own copy met.
std::optional<Outcome> outcomeOfStatus(std::uint32_t status, const Outcome& own)
{
    if (status == 0)
        return Outcome{};
    const std::uint32_t code = status & kErrorCodeBits;
    switch (status & kStepBits) {
    case kSaverCopyFailed:
        return Outcome{CopyStep::kSaver, copyRefusedWith(code)};
    case kLibraryCopyFailed:
        return Outcome{CopyStep::kLibrary, copyRefusedWith(code)};
    case kNothingCopied:
        return std::nullopt;
    default:
        return own;
    }
}

// The first copy refused for lack of rights: Windows lets only programs that
// run with the administrator's rights write to the system folder, not every
// program an administrator starts. The program starts itself again, once, with
// them, which Windows asks the user to approve (User Account Control), to do
// the same copies without asking again. Returns what the work came to, or none
// when the user has been told already.
std::optional<Outcome> copyWithApproval(const Outcome& own, const std::string& installer)
{
    const std::string program = programPath();
    if (program.empty())
        return own;
    const ElevatedOutcome elevated = startElevatedAndWait(program, kInstallOnlySwitch);
    switch (elevated.start) {
    case ElevatedStart::kEnded:
        return elevated.exitStatus ? outcomeOfStatus(*elevated.exitStatus, own) : own;
    case ElevatedStart::kDeclined:
        showErrorBox(kMessageCaption, approvalDeclinedText(installer));
        return std::nullopt;
    case ElevatedStart::kFailed:
        break;
    }
    return own;
}

// The step whose copy needs the rights that an approval gives.
CopyStep firstStepOf(const Plan& plan)
{
    return plan.work == Work::kRepair ? CopyStep::kLibrary : CopyStep::kSaver;
}

// What the user's own start does once the files are copied, by itself or by
// the elevated start: the control panel is asked to select the screen saver
// here, in the user's own session, so that it becomes the saver of the user
// who asked and not of the administrator who approved; and a copy that failed
// is reported.
void finishInstallation(const InstalledPaths& installed, const Plan& plan, const Outcome& outcome,
                        const std::string& installer)
{
    // Not waited for; never for a file that is missing or was not replaced.
    if (plan.work == Work::kInstall && outcome.failed != CopyStep::kSaver)
        startProgram(kControlPanelProgram, kControlPanelPrefix + installed.saver, installed.folder);
    if (outcome.failed != CopyStep::kNone)
        showCopyError(outcome, installer);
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

void runInstaller(InstallerStart start)
{
    const std::string folder = systemFolder();
    if (folder.empty()) {
        showErrorBox(kMessageCaption, kNoSystemFolderError);
        return;
    }
    const bool relaunched = start == InstallerStart::kInstallOnly;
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
        // The elevated start has nothing left to do: the files are in place.
        if (relaunched)
            endProcess();
        return;
    }
    // One installer at a time: a second start while the first asks or copies
    // (a double-click made twice) adds nothing. The elevated start works for
    // the one that holds the lock.
    if (!relaunched && !takeInstallerLock()) {
        endProcess();
        return;
    }
    // Not asked, when Yes could only install a program that cannot start. A
    // library that fails the check is never copied.
    if (copiesLibrary && sourceLibrary.fault != LibraryFault::kNone) {
        showErrorBox(kMessageCaption,
                     noUsableLibraryText(installed, installedLibrary, sources, sourceLibrary));
        endProcess(relaunched ? kNothingCopied : 0);
        return;
    }
    // Nothing remembers a No: the next start asks again.
    if (!relaunched && !askYesNo(kMessageCaption, plan->question)) {
        releaseInstallerLock();
        return;
    }
    std::optional<Outcome> outcome = copyFiles(installed, sources, *plan, copiesLibrary);
    // The elevated start only copies: the user's own start does the rest.
    if (relaunched) {
        endProcess(statusOf(*outcome));
        return;
    }
    const std::string installer = fileNameOf(sources.saver);
    if (outcome->failed == firstStepOf(*plan) && outcome->copy.refusal == CopyRefusal::kAccessDenied)
        outcome = copyWithApproval(*outcome, installer);
    if (outcome)
        finishInstallation(installed, *plan, *outcome, installer);
    endProcess();
}
