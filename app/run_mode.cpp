#include "app/run_mode.h"

#include <cstring>
#include <initializer_list>

RunMode runModeFor(const char* firstArgument)
{
    // An empty argument has no second character; never read past its end.
    if (firstArgument == nullptr || firstArgument[0] == '\0')
        return RunMode::kEndSilently;
    switch (firstArgument[1]) {
    case 's':
    // The shell's own verb for a screen saver, behind double-click and "Test",
    // passes "/S" in upper case.
    case 'S':
        return RunMode::kScreenSaver;
    case 'c':
        return RunMode::kShowAbout;
    default:
        return RunMode::kEndSilently;
    }
}

bool isRootOption(const char* argument)
{
    return std::strcmp(argument, "--root") == 0 || std::strcmp(argument, "-root") == 0;
}

RunMode switchedModeFor(const char* firstArgument, CommandLineConventions conventions,
                        bool hostWindowsSupported)
{
    if (firstArgument == nullptr)
        return RunMode::kWindowed;
    if (conventions == CommandLineConventions::kUnixOptions) {
        if (std::strcmp(firstArgument, "--help") == 0 || std::strcmp(firstArgument, "-h") == 0)
            return RunMode::kShowUsage;
        if (std::strcmp(firstArgument, "--version") == 0)
            return RunMode::kShowVersion;
        // The root window is drawn on as a host's window: a screen-saver start.
        if (hostWindowsSupported && isRootOption(firstArgument))
            return RunMode::kScreenSaver;
    }
    if (conventions == CommandLineConventions::kWindowsSwitches && hostWindowsSupported &&
        firstArgument[0] != '\0' && firstArgument[1] == 'p')
        return RunMode::kPreview;
    return runModeFor(firstArgument);
}

RunMode runModeFor(RunMode switched, bool hostNamed, bool valueRefused)
{
    if (switched != RunMode::kScreenSaver && switched != RunMode::kWindowed &&
        switched != RunMode::kShowAbout)
        return switched;
    if (valueRefused)
        return RunMode::kRefused;
    return switched == RunMode::kScreenSaver && hostNamed ? RunMode::kHostWindow : switched;
}

namespace {

// How many arguments, from `at` on, are one option of GLUT's with its value;
// 0 for an argument GLUT leaves in the line.
std::size_t glutOptionSpan(const std::vector<std::string>& arguments, std::size_t at)
{
    const std::string& argument = arguments[at];
    for (const char* valued : {"-display", "-geometry"})
        if (argument == valued)
            return at + 1 < arguments.size() ? 2 : 1;
    for (const char* alone : {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"})
        if (argument == alone)
            return 1;
    return 0;
}

}  // namespace

bool coversScreenFor(RunMode mode, const std::vector<std::string>& glutArguments)
{
    if (mode != RunMode::kScreenSaver)
        return false;
    for (std::size_t at = 1; at < glutArguments.size();) {
        const std::size_t span = glutOptionSpan(glutArguments, at);
        if (span == 0)
            return true;
        at += span;
    }
    return false;
}

InstallerStart installerStartFor(const char* firstArgument)
{
    return firstArgument != nullptr && std::strcmp(firstArgument, kInstallOnlySwitch) == 0
               ? InstallerStart::kInstallOnly
               : InstallerStart::kAsked;
}
