// The installation check that runs first at every start: on Windows it offers
// to install the program as the system's screen saver when it is missing.
#pragma once

// The switch of the start that the installer makes of itself with the
// administrator's rights: it does the copies the first start was asked for,
// without asking again, and ends with a status that tells how they went. The
// start's first argument is read for it once, with the run mode
// (installerStartFor in app/run_mode.h).
inline constexpr char kInstallOnlySwitch[] = "/install";

enum class InstallerStart {
    kAsked,        // any start of the user's own: the check, and the question
    kInstallOnly,  // the elevated start, by kInstallOnlySwitch: the copies alone
};

// Returns when start-up is to go on; after an installation it ends the process.
void runInstaller(InstallerStart start);
