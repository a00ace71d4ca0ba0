#include "app/startup.h"

#include <GL/freeglut.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/about_text.h"
#include "app/host_window.h"
#include "app/main_window.h"
#include "app/platform.h"
#include "app/rasterizer_threads.h"
#include "app/start_request.h"
#include "app/usage_text.h"
#include "app/view_state.h"
#include "base/frame_output.h"
#include "base/process_end.h"
#include "base/program_strings.h"
#include "install/glut_library.h"
#include "install/installer.h"
#include "render/frame.h"
#include "render/frame_rate_line.h"
#include "render/render_state.h"
#include "sim/particles.h"
#include "sim/idle.h"

namespace {

// The display the command line names, or nullptr for the usual one.
const char* displayNamed(const StartRequest& request)
{
    return request.displayValue.given ? request.displayValue.text.c_str() : nullptr;
}

// A window or box of our own needs its display: without one, or with one that
// cannot be reached, the start ends with one line that names it, status 1.
void requireDisplay(const StartRequest& request)
{
    if (const char* unreachable = unreachableDisplay(displayNamed(request))) {
        std::fprintf(stderr, "%s\n", unreachableDisplayMessage(unreachable).c_str());
        endProgram(1);
    }
}

// Standard output that cannot be written (a closed pipe, a full disk) is a
// failure, said on standard error, as for any program that answers --help.
[[noreturn]] void printAndEnd(const char* text)
{
    errno = 0;
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        endProgram(0);
    const int error = errno;
    std::fprintf(stderr, "nimbral: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    endProgram(1);
}

// Every start but the preview's and a refused one: the installation check,
// the word on what the line asks for (app/start_request.h's endNote), then the
// lock for the starts that take it; a second instance ends here.
void beginStart(const StartRequest& request)
{
    runInstaller(request.installerStart);
    if (!request.endNote.empty())
        std::fprintf(stderr, "%s\n", request.endNote.c_str());
    if (request.takesLock && acquireInstanceLock(kInstanceMutexName) == InstanceLock::kAlreadyHeld)
        endProgram(0);
}

// Once the window's GL context is current, before the first frame. Frames
// follow the display's refresh where the driver can pace them, so that the
// motion is smooth and the GPU does not run flat out; whether it took the
// request is returned.
bool prepareDrawing()
{
    const bool swapControlTaken = requestSwapInterval(1);
    initRenderState();
    return swapControlTaken;
}

// Before GLUT starts or a host's window is opened: the software renderer reads
// its thread count when GL's first connection is made. `framePixels` are the
// window's where we open one, otherwise the screen's (a host's window covers
// it; a preview's is smaller still, and one thread is right for it too).
void chooseRasterizerThreads(long framePixels)
{
    if (const char* threads = rasterizerThreadsFor(std::getenv(kRasterizerThreadsVariable), framePixels,
                                                   usableProcessorCount()))
        setEnvironmentVariable(kRasterizerThreadsVariable, threads);
}

// Frames into a host's window opened just now, without GLUT.
[[noreturn]] void drawInHostWindow(long delay)
{
    useFrameOutput({swapHostWindowBuffers, requestHostRedisplay, [] {}});
    runHostWindowLoop(delay, prepareDrawing(), onIdle, onDisplay, onReshape);
}

// The host's window the request names, or the root. A host's start has one
// of the two (runModeFor in app/run_mode.h); a window never named is neither.
HostWindowOpening openRequestedHost(const StartRequest& request)
{
    if (request.onRootWindow)
        return openRootWindow(displayNamed(request));
    if (request.hostWindow)
        return openHostWindow(*request.hostWindow, displayNamed(request));
    return HostWindowOpening::kNoSuchWindow;
}

// Drawn into a host's window, without GLUT: no window of our own, and no second
// display connection that would never draw. Nothing on this path may call GLUT,
// which ends the process when it was not started; in particular no key reaches
// us here, so the reference cube (GLUT's wire cube) never shows.
[[noreturn]] void runInHostWindow(const StartRequest& request)
{
    chooseRasterizerThreads(screenPixelCount());
    createParticles();
    showFrameRateLine(request.showFrameRate);
    const HostWindowOpening opening = openRequestedHost(request);
    if (opening == HostWindowOpening::kAlreadyServed)
        endProgram(0);
    if (opening != HostWindowOpening::kOpened)
        refuseStart(openingRefusal(request, opening, hostDisplayName()));
    drawInHostWindow(request.delay);
}

// The screen-saver settings' preview, drawn into their window through the same
// loop as a host's, never through GLUT. It takes no lock: the dialog starts the
// full screen saver while its preview still runs. Nobody would read a message
// here, so a window that cannot be drawn into ends it silently.
[[noreturn]] void runPreview(std::optional<std::uint32_t> window)
{
    if (!window)
        endProgram(0);
    createParticles();
    chooseRasterizerThreads(screenPixelCount());
    if (openHostWindow(*window, nullptr) != HostWindowOpening::kOpened)
        endProgram(0);
    drawInHostWindow(-1);
}

// GLUT takes its own options out of the arguments. GLUT keeps the vector it is
// given.
void initGlut(const StartRequest& request)
{
    requireGlutLibrary();
    static std::vector<std::string> kept = request.glutArguments;
    static std::vector<char*> arguments;
    for (std::string& argument : kept)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    int count = static_cast<int>(kept.size());
    glutInit(&count, arguments.data());
    reportDisplayErrorsInOneLine(displayNamed(request));
}

// The window of our own, through GLUT: the ordinary one, or one over the whole
// screen where the start covers it. `framePixels` as for chooseRasterizerThreads.
[[noreturn]] void runOwnWindow(const StartRequest& request, long framePixels)
{
    chooseRasterizerThreads(framePixels);
    requireDisplay(request);
    initGlut(request);
    createParticles();
    showFrameRateLine(request.showFrameRate);
    if (request.coversScreen) {
        view.windowWidth = glutGet(GLUT_SCREEN_WIDTH);
        view.windowHeight = glutGet(GLUT_SCREEN_HEIGHT);
    }
    createMainWindow();
    if (request.coversScreen)
        restyleMainWindow();
    paceMainWindow(prepareDrawing());
    // GLUT ends the process itself: on Escape (controls/controls.cpp), and when its
    // window is closed or its display lost.
    glutMainLoop();
    endProgram(0);
}

}  // namespace

void runNimbral(int argc, char** argv)
{
    // Before any library is loaded late: none from the program's own folder.
    restrictLibrarySearch();
    const StartRequest request = startRequestFor(argc, argv, std::getenv(kHostWindowVariable),
                                                 hostWindowsSupported(), commandLineConventions());
    switch (request.mode) {
    case RunMode::kPreview:
        // Before the installation check, and without it: the settings dialog
        // starts previews of files wherever they lie, and a preview offers
        // nothing and shows no box.
        runPreview(request.hostWindow);
    case RunMode::kRefused:
        runInstaller(request.installerStart);
        refuseStart(request.refusal);
    case RunMode::kShowUsage:
        beginStart(request);
        printAndEnd(kUsageText);
    case RunMode::kShowVersion:
        beginStart(request);
        printAndEnd(kVersionText);
    case RunMode::kEndSilently:
        beginStart(request);
        endProgram(0);
    case RunMode::kShowAbout:
        beginStart(request);
        requireDisplay(request);
        showInformationBox(kMessageCaption, kAboutText, displayNamed(request));
        endProgram(0);
    case RunMode::kHostWindow:
        // A host decides how many of us run (the start takes no lock), and its
        // window needs no GLUT.
        beginStart(request);
        runInHostWindow(request);
    case RunMode::kScreenSaver:
        beginStart(request);
        runOwnWindow(request, screenPixelCount());
    case RunMode::kWindowed:
        beginStart(request);
        runOwnWindow(request, static_cast<long>(view.windowWidth) * view.windowHeight);
    }
    // Not reached: every mode above ends the process.
    endProgram(0);
}
