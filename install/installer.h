// The installation check that runs first at every start: on Windows it offers
// to install the program as the system's screen saver when it is missing.
#pragma once

// Returns when start-up is to go on; after an installation it ends the process.
void runInstaller();
