// The checks of glut32.dll, through install/install_platform.h.
#include "install/glut_library.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/program_strings.h"
#include "install/glut_entry_points.h"
#include "install/install_platform.h"
#include "install/library_image.h"
#include "install/path_parts.h"

namespace {

// The installed screen saver knows nothing of where the installer lies: it is
// named as the release has it. A second download made anew is a new folder.
constexpr char kInstalledCopyAdvice[] =
    "Run Install.exe again from the folder where you extracted Nimbral, and answer Yes: it puts a working "
    "glut32.dll in place. If you no longer have that folder, download Nimbral again.";
// Extracting the same download again gives the same file.
constexpr char kDownloadAgainAdvice[] =
    "This glut32.dll was damaged or changed after it was downloaded. Download Nimbral again, extract the "
    "whole new zip file and run Install.exe from the extracted folder.";

std::string lineOf(const std::string& text)
{
    return text.empty() ? "" : "\n" + text;
}

// The glut32.dll a start draws with: the one beside the program, where the
// user unpacked the two, else the system folder's.
std::string glutLibraryPath()
{
    const std::optional<std::string> beside = glutLibraryBeside(programPath());
    if (beside && entryKind(*beside) == EntryKind::kFile)
        return *beside;
    return systemFolder() + "\\" + kGlutLibraryName;
}

// The box for the library at `path`, with its fault and the system's reason,
// and what fixes it for the running program.
void showLibraryBox(const std::string& path, const LibraryCheck& check, const std::string& reason)
{
    const std::string program = programPath();
    const std::string advice =
        glutLibraryAdvice(libraryPlace(path, program, systemFolder()), fileNameOf(program));
    showErrorBox(kMessageCaption, check.fault == LibraryFault::kMissing
                                      ? missingGlutLibraryText(reason, advice)
                                      : unusableGlutLibraryText(path, check, reason, advice));
    endProcess();
}

}  // namespace

std::optional<std::string> glutLibraryBeside(const std::string& program)
{
    const std::string folder = folderOf(program);
    if (folder.empty())
        return std::nullopt;
    return folder + kGlutLibraryName;
}

LibraryCheck checkGlutLibraryFile(const std::string& path)
{
    if (entryKind(path) != EntryKind::kFile)
        return {LibraryFault::kMissing, {}};
    const std::optional<std::string> image = fileContents(path);
    const auto names = image ? exportedNamesOf64BitLibrary(*image) : std::nullopt;
    if (!names)
        return {LibraryFault::kNotLoadable, {}};
    for (const char* function : kGlutEntryPoints) {
        if (std::find(names->begin(), names->end(), function) == names->end())
            return {LibraryFault::kLacksFunction, function};
    }
    return {};
}

LibraryPlace libraryPlace(const std::string& libraryPath, const std::string& programPath,
                          const std::string& systemFolder)
{
    const std::string programFolder = folderOf(programPath);
    if (programFolder.empty())
        return LibraryPlace::kNoneBesideInstaller;
    if (sameFolder(programFolder, systemFolder))
        return LibraryPlace::kInstalledCopy;
    return sameFolder(folderOf(libraryPath), programFolder) ? LibraryPlace::kBesideInstaller
                                                            : LibraryPlace::kNoneBesideInstaller;
}

std::string glutLibraryAdvice(LibraryPlace place, const std::string& installer)
{
    switch (place) {
    case LibraryPlace::kBesideInstaller:
        return kDownloadAgainAdvice;
    case LibraryPlace::kInstalledCopy:
        return kInstalledCopyAdvice;
    case LibraryPlace::kNoneBesideInstaller:
        break;
    }
    return installer + " needs glut32.dll in the same folder. Extract the whole zip file first (right-click "
                       "it and choose "
                       "\"Extract All...\"), then run Install.exe from the extracted folder.";
}

std::string missingGlutLibraryText(const std::string& reason, const std::string& advice)
{
    return kMissingGlutLibraryLine + lineOf(reason) + "\n\n" + advice;
}

std::string unusableGlutLibraryText(const std::string& path, const LibraryCheck& check,
                                    const std::string& reason, const std::string& advice)
{
    // Without the system's reason, the file was read as data: that is what it found.
    std::string fault = reason.empty() ? "The file is damaged, or it is not a 64-bit Windows library."
                                       : "Windows could not load it.";
    if (check.fault == LibraryFault::kLacksFunction)
        fault = "It is not a complete GLUT library: a part Nimbral draws with is missing.\nMissing: " +
                check.missingFunction;
    return "Nimbral can't use the GLUT library " + path + ".\n" + fault + lineOf(reason) + "\n\n" + advice;
}

void requireGlutLibrary()
{
    const std::string path = glutLibraryPath();
    const std::optional<std::string> failure = libraryLoadFailure(path);
    if (failure) {
        const bool missing = entryKind(path) == EntryKind::kMissing;
        showLibraryBox(path, {missing ? LibraryFault::kMissing : LibraryFault::kNotLoadable, {}}, *failure);
        return;
    }
    // Checked before the first call: a late import that the library lacks
    // would end the program in the system's crash box.
    for (const char* function : kGlutEntryPoints) {
        if (!libraryHasFunction(path, function)) {
            showLibraryBox(path, {LibraryFault::kLacksFunction, function}, "");
            return;
        }
    }
}
