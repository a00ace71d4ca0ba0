// The installation check and the self-installation into the system folder.
// The same logic on every platform that has a system folder; all its work is
// done through install/install_platform.h.
#include "install/installer.h"

#include <cstddef>
#include <cstring>

#include "app/view_state.h"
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

constexpr char kNoSystemFolderError[] = "Installation Error: Can't find system folder.";
constexpr char kSaverCopyError[] =
    "Installation Error: Can't copy 'Nimbral (OpenGL).scr' to system folder.";
constexpr char kLibraryCopyError[] =
    "Installation Error: Can't copy 'glut32.dll' to system folder.";

constexpr std::size_t kSystemFolderCapacity = 255;
constexpr std::size_t kTextCapacity = 256;
// The longest path the ANSI file calls take.
constexpr std::size_t kPathCapacity = 260;

struct InstallTexts {
    char systemFolder[kSystemFolderCapacity];
    char installedSaverPath[kTextCapacity];
    char installedLibraryPath[kTextCapacity];
    char controlPanelParameters[kTextCapacity];
};

// The two files to copy: beside the running program, or by their bare names.
struct SourcePaths {
    char saver[kPathCapacity];
    char library[kPathCapacity];
};

// `first` followed by `second`, or false when the two do not fit together.
template <std::size_t capacity>
bool joinTexts(char (&text)[capacity], const char* first, const char* second)
{
    const std::size_t firstLength = std::strlen(first);
    const std::size_t secondLength = std::strlen(second);
    if (firstLength + secondLength >= capacity)
        return false;
    std::memcpy(text, first, firstLength);
    std::memcpy(text + firstLength, second, secondLength + 1);
    return true;
}

// The folder, and the path of the installed copy in it; false when either is
// missing or too long to be used whole.
bool lookUpInstalledSaver(InstallTexts& texts)
{
    const std::size_t length = lookUpSystemFolder(texts.systemFolder, kSystemFolderCapacity);
    if (length == 0 || length >= kSystemFolderCapacity)
        return false;
    return joinTexts(texts.installedSaverPath, texts.systemFolder, kInstalledSaverSuffix);
}

// The texts of the installation itself, built before the question: an
// installation that could not be finished is not offered.
bool buildInstallTexts(InstallTexts& texts)
{
    return joinTexts(texts.installedLibraryPath, texts.systemFolder, kInstalledLibrarySuffix) &&
           joinTexts(texts.controlPanelParameters, kControlPanelPrefix, texts.installedSaverPath);
}

// The files come from the running program's folder, where the user unpacked
// them: the current directory is that folder only when the program was started
// from it, and "Run as administrator" starts it in the system folder. Where the
// program's path is unknown, or too long for a name beside it, the bare names
// are looked up in the current directory instead.
SourcePaths findSources()
{
    SourcePaths sources{};
    char programPath[kPathCapacity] = {};
    const std::size_t length = lookUpProgramPath(programPath, kPathCapacity);
    char* const lastSeparator = length > 0 && length < kPathCapacity ? std::strrchr(programPath, '\\') : nullptr;
    if (lastSeparator != nullptr) {
        lastSeparator[1] = '\0';
        if (joinTexts(sources.saver, programPath, kSaverSourceName) &&
            joinTexts(sources.library, programPath, kLibrarySourceName))
            return sources;
    }
    joinTexts(sources.saver, "", kSaverSourceName);
    joinTexts(sources.library, "", kLibrarySourceName);
    return sources;
}

void installFiles(const InstallTexts& texts)
{
    const SourcePaths sources = findSources();
    if (!copyFileReplacing(sources.saver, texts.installedSaverPath))
        showErrorBox(kMessageCaption, kSaverCopyError);
    // The control panel is asked even when the copy failed, and not waited for.
    startProgram(kControlPanelProgram, texts.controlPanelParameters, texts.systemFolder);
    // A library already there is never replaced, whatever its version.
    if (entryExists(texts.installedLibraryPath))
        return;
    if (!copyFileReplacing(sources.library, texts.installedLibraryPath))
        showErrorBox(kMessageCaption, kLibraryCopyError);
}

}  // namespace

void runInstaller()
{
    // A folder path too long for the texts is treated as no folder at all:
    // never cut short, never written past the end.
    InstallTexts texts{};
    if (!lookUpInstalledSaver(texts)) {
        showErrorBox(kMessageCaption, kNoSystemFolderError);
        return;
    }
    // A folder of that name counts as installed, too.
    if (entryExists(texts.installedSaverPath))
        return;
    if (!buildInstallTexts(texts)) {
        showErrorBox(kMessageCaption, kNoSystemFolderError);
        return;
    }
    // Nothing remembers a No: the next start asks again.
    if (!askYesNo(kMessageCaption, kInstallPrompt))
        return;
    installFiles(texts);
    endProcess();
}
