// The checks of glut32.dll, through install/install_platform.h.
#include "install/glut_library.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/program_strings.h"
#include "install/glut_entry_points.h"
#include "install/install_platform.h"
#include "install/library_image.h"

namespace {

std::string reasonLine(const std::string& reason)
{
    return reason.empty() ? "" : "\n" + reason;
}

// The glut32.dll a start draws with: the one beside the program, where the
// user unpacked the two, else the system folder's.
std::string glutLibraryPath()
{
    const std::string program = programPath();
    const std::size_t lastSeparator = program.rfind('\\');
    if (lastSeparator != std::string::npos) {
        const std::string beside = program.substr(0, lastSeparator + 1) + kGlutLibraryName;
        if (entryKind(beside) == EntryKind::kFile)
            return beside;
    }
    return systemFolder() + "\\" + kGlutLibraryName;
}

}  // namespace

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

std::string missingGlutLibraryText(const std::string& reason)
{
    return kMissingGlutLibraryLine + reasonLine(reason) + "\n\n" + kMissingGlutLibraryAdvice;
}

std::string unusableGlutLibraryText(const std::string& path, const LibraryCheck& check,
                                    const std::string& reason)
{
    // Without the system's reason, the file was read as data: that is what it found.
    std::string fault = reason.empty() ? "It could not be loaded: it is not a 64-bit Windows library."
                                       : "It could not be loaded.";
    if (check.fault == LibraryFault::kLacksFunction)
        fault = "It lacks " + check.missingFunction + ", which Nimbral draws with.";
    return "Nimbral can't use the GLUT library " + path + ".\n" + fault + reasonLine(reason) + "\n\n" +
           kUnusableGlutLibraryAdvice;
}

void requireGlutLibrary()
{
    const std::string path = glutLibraryPath();
    const std::optional<std::string> failure = libraryLoadFailure(path);
    if (failure) {
        const bool missing = entryKind(path) == EntryKind::kMissing;
        showErrorBox(kMessageCaption,
                     missing ? missingGlutLibraryText(*failure)
                             : unusableGlutLibraryText(path, {LibraryFault::kNotLoadable, {}}, *failure));
        endProcess();
        return;
    }
    // Checked before the first call: a late import that the library lacks
    // would end the program in the system's crash box.
    for (const char* function : kGlutEntryPoints) {
        if (!libraryHasFunction(path, function)) {
            showErrorBox(kMessageCaption,
                         unusableGlutLibraryText(path, {LibraryFault::kLacksFunction, function}, ""));
            endProcess();
            return;
        }
    }
}
