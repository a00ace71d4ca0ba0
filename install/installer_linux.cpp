#include "install/installer.h"

// Only Windows has a screen-saver folder to install into; elsewhere start-up
// simply goes on.
void runInstaller() {}
