// The installation check and the self-installation into the system folder.
// The same logic on every platform that has a system folder; all its work is
// done through install/install_platform.h. Paths are built whole, whatever
// their length.
#include "install/installer.h"

#include <optional>
#include <string>

#include "app/view_state.h"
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
constexpr char kSaverCopyError[] =
    "Installation Error: Can't copy 'Nimbral (OpenGL).scr' to system folder.";
constexpr char kLibraryCopyError[] =
    "Installation Error: Can't copy 'glut32.dll' to system folder.";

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

std::string updatePrompt(const std::string& installed, const std::string& running)
{
    return "An older Nimbral ScreenSaver (" + installed + ") is installed.\n\nWould you like to replace it with " +
           running + "?";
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

// The library is needed beside the program only where the system folder has none.
bool libraryAtHand(const InstalledPaths& installed, const SourcePaths& sources)
{
    return entryKind(installed.library) != EntryKind::kMissing || entryKind(sources.library) == EntryKind::kFile;
}

// A failure box: the error's own line, then the system's reason on a line of its
// own, so that the user knows what to do about it.
void showCopyError(const char* error, const CopyResult& copy)
{
    showErrorBox(kMessageCaption, std::string(error) + "\n" + copy.failureReason);
}

// `replacing`: the user agreed to replace the installed copy. A read-only mark,
// as copies from discs and some administrators leave, must not stop that.
void installFiles(const InstalledPaths& installed, const SourcePaths& sources, bool replacing)
{
    if (replacing)
        clearReadOnly(installed.saver);
    const CopyResult saver = copyFileReplacing(sources.saver, installed.saver);
    // Nothing more, so that a failed copy leaves the system as it was: no
    // library without its program, and the control panel not asked to select a
    // file that is missing or was not replaced.
    if (!saver.copied) {
        showCopyError(kSaverCopyError, saver);
        return;
    }
    // Not waited for.
    startProgram(kControlPanelProgram, kControlPanelPrefix + installed.saver, installed.folder);
    // A library already there is never replaced, whatever its version.
    if (entryKind(installed.library) != EntryKind::kMissing)
        return;
    const CopyResult library = copyFileReplacing(sources.library, installed.library);
    if (!library.copied)
        showCopyError(kLibraryCopyError, library);
}

}  // namespace

void runInstaller()
{
    const std::string folder = systemFolder();
    if (folder.empty()) {
        showErrorBox(kMessageCaption, kNoSystemFolderError);
        return;
    }
    const InstalledPaths installed{folder, folder + kInstalledSaverSuffix, folder + kInstalledLibrarySuffix};
    const EntryKind present = entryKind(installed.saver);
    const std::optional<std::string> question = installQuestion(present, installed.saver);
    if (!question)
        return;
    const SourcePaths sources = findSources();
    // Not asked, when Yes could only install a program that cannot start.
    if (!libraryAtHand(installed, sources)) {
        showErrorBox(kMessageCaption, missingGlutLibraryText(""));
        endProcess();
        return;
    }
    // Nothing remembers a No: the next start asks again.
    if (!askYesNo(kMessageCaption, *question))
        return;
    installFiles(installed, sources, present == EntryKind::kFile);
    endProcess();
}
