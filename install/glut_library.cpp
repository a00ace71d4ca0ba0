// The check before the first GLUT call, through install/install_platform.h.
#include "install/glut_library.h"

#include <optional>
#include <string>

#include "app/view_state.h"
#include "install/install_platform.h"

std::string missingGlutLibraryText(const std::string& reason)
{
    // The line break comes with the reason, so an empty one leaves no extra blank line.
    const std::string reasonLine = reason.empty() ? "" : "\n" + reason;
    return kMissingGlutLibraryLine + reasonLine + "\n\n" + kMissingGlutLibraryAdvice;
}

void requireGlutLibrary()
{
    // On success this also leaves the library loaded for the GLUT calls that follow.
    const std::optional<std::string> failure = libraryLoadFailure(kGlutLibraryName);
    if (!failure)
        return;
    showErrorBox(kMessageCaption, missingGlutLibraryText(*failure));
    // Reached only after the box is dismissed, because it is modal.
    endProcess();
}
