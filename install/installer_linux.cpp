#include "install/glut_library.h"
#include "install/installer.h"

// Only Windows has a screen-saver folder to install into; elsewhere start-up
// simply goes on.
void runInstaller(InstallerStart) {}

// GLUT is linked as usual here: without it the program would not have started.
void requireGlutLibrary() {}

// The loader takes libraries from the system's own folders here.
void restrictLibrarySearch() {}
