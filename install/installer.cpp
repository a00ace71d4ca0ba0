// The installation check and the self-installation into the system folder.
// The same logic on every platform that has a system folder; all its work is
// done through install/install_platform.h. Paths are built whole, whatever
// their length.
#include "install/installer.h"

#include <optional>
#include <string>

#include "app/view_state.h"
#include "install/file_version.h"
#include "install/install_platform.h"

namespace {

constexpr char kInstallPrompt[] =
    "Nimbral ScreenSaver 1.0 is not currently installed.\n\nWould you like to install it?";
constexpr char kInstalledSaverSuffix[] = "\\Nimbral (OpenGL).scr";
constexpr char kInstalledLibrarySuffix[] = "\\glut32.dll";
constexpr char kSaverSourceName[] = "Install.exe";
constexpr char kLibrarySourceName[] = "glut32.dll";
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

// The two files to copy: beside the running program, or by their bare names.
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

// What to ask the user, or nothing when the installed copy is left alone.
std::optional<std::string> installQuestion(const std::string& installedSaver)
{
    switch (entryKind(installedSaver)) {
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

// The files come from the running program's folder, where the user unpacked
// them: the current directory is that folder only when the program was started
// from it, and "Run as administrator" starts it in the system folder. Where the
// program's path is unknown, the bare names are looked up in the current
// directory instead.
SourcePaths findSources()
{
    const std::string program = programPath();
    const std::size_t lastSeparator = program.rfind('\\');
    const std::string folder = lastSeparator == std::string::npos ? "" : program.substr(0, lastSeparator + 1);
    return {folder + kSaverSourceName, folder + kLibrarySourceName};
}

void installFiles(const InstalledPaths& installed)
{
    const SourcePaths sources = findSources();
    if (!copyFileReplacing(sources.saver, installed.saver))
        showErrorBox(kMessageCaption, kSaverCopyError);
    // The control panel is asked even when the copy failed, and not waited for.
    startProgram(kControlPanelProgram, kControlPanelPrefix + installed.saver, installed.folder);
    // A library already there is never replaced, whatever its version.
    if (entryKind(installed.library) != EntryKind::kMissing)
        return;
    if (!copyFileReplacing(sources.library, installed.library))
        showErrorBox(kMessageCaption, kLibraryCopyError);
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
    const std::optional<std::string> question = installQuestion(installed.saver);
    // Nothing remembers a No: the next start asks again.
    if (!question || !askYesNo(kMessageCaption, *question))
        return;
    installFiles(installed);
    endProcess();
}
