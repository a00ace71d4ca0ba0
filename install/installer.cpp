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

struct InstallTexts {
    char systemFolder[kSystemFolderCapacity];
    char installedSaverPath[kTextCapacity];
    char installedLibraryPath[kTextCapacity];
    char controlPanelParameters[kTextCapacity];
};

// `first` followed by `second`, or false when the two do not fit together.
bool joinTexts(char (&text)[kTextCapacity], const char* first, const char* second)
{
    const std::size_t firstLength = std::strlen(first);
    const std::size_t secondLength = std::strlen(second);
    if (firstLength + secondLength >= kTextCapacity)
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

void installFiles(const InstallTexts& texts)
{
    if (!copyFileReplacing(kSaverSourceName, texts.installedSaverPath))
        showErrorBox(kMessageCaption, kSaverCopyError);
    // The control panel is asked even when the copy failed, and not waited for.
    startProgram(kControlPanelProgram, texts.controlPanelParameters, texts.systemFolder);
    // A library already there is never replaced, whatever its version.
    if (entryExists(texts.installedLibraryPath))
        return;
    if (!copyFileReplacing(kLibrarySourceName, texts.installedLibraryPath))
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
