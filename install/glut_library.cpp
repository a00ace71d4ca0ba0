// The check before the first GLUT call, through install/install_platform.h.
#include "install/glut_library.h"

#include <optional>
#include <string>

#include "app/view_state.h"
#include "install/install_platform.h"

void requireGlutLibrary()
{
    const std::optional<std::string> failure = libraryLoadFailure(kGlutLibraryName);
    if (!failure)
        return;
    showErrorBox(kMessageCaption, std::string(kMissingGlutLibraryText) + "\n\n" + *failure);
    endProcess();
}
