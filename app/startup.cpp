#include "app/startup.h"

#include <GL/freeglut.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
        std::exit(1);
    }
}

// Standard output that cannot be written (a closed pipe, a full disk) is a
// failure, said on standard error, as for any program that answers --help.
[[noreturn]] void printAndEnd(const char* text)
{
    errno = 0;
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        std::exit(0);
    const int error = errno;
    std::fprintf(stderr, "nimbral: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    std::exit(1);
}

// What the command line asks for that needs no window: the usage or version,
// and a word on a switch that ends the start (which still ends with status 0).
void answerWithoutWindow(const StartRequest& request)
{
    if (request.mode == RunMode::kShowUsage)
        printAndEnd(kUsageText);
    if (request.mode == RunMode::kShowVersion)
        printAndEnd(kVersionText);
    if (!request.endNote.empty())
        std::fprintf(stderr, "%s\n", request.endNote.c_str());
}

// Every start that is not a host's: the lock first, then whatever the switch
// asks for. Ends the process unless the start runs a window of our own.
void takeLockAndDecide(const StartRequest& request)
{
    if (request.takesLock && acquireInstanceLock(kInstanceMutexName) == InstanceLock::kAlreadyHeld)
        std::exit(0);
    if (request.mode == RunMode::kShowAbout) {
        requireDisplay(request);
        showInformationBox(kMessageCaption, kAboutText, displayNamed(request));
    }
    if (request.mode == RunMode::kShowAbout || request.mode == RunMode::kEndSilently)
        std::exit(0);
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
// its thread count when GL's first connection is made. The frames are the
// window's where we open one, otherwise the screen's (a host's window covers
// it; a preview's is smaller still, and one thread is right for it too).
void chooseRasterizerThreads(RunMode mode)
{
    const long framePixels = mode == RunMode::kWindowed
                                 ? static_cast<long>(view.windowWidth) * view.windowHeight
                                 : screenPixelCount();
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

// Drawn into a host's window, without GLUT: no window of our own, and no second
// display connection that would never draw. Nothing on this path may call GLUT,
// which ends the process when it was not started; in particular no key reaches
// us here, so the reference cube (GLUT's wire cube) never shows.
[[noreturn]] void runInHostWindow(const StartRequest& request)
{
    const HostWindowOpening opening = openHostWindow(request.hostWindow, displayNamed(request));
    if (opening == HostWindowOpening::kAlreadyServed)
        std::exit(0);
    if (opening != HostWindowOpening::kOpened)
        refuseStart(openingRefusal(request, opening, hostDisplayName()));
    drawInHostWindow(request.delay);
}

// The screen-saver settings' preview, drawn into their window through the same
// loop as a host's, never through GLUT. It takes no lock: the dialog starts the
// full screen saver while its preview still runs. Nobody would read a message
// here, so a window that cannot be drawn into ends it silently.
[[noreturn]] void runPreview(std::uint32_t window)
{
    if (window == 0)
        std::exit(0);
    createParticles();
    chooseRasterizerThreads(RunMode::kPreview);
    if (openHostWindow(window, nullptr) != HostWindowOpening::kOpened)
        std::exit(0);
    drawInHostWindow(-1);
}

// GLUT takes its own options out of the arguments; whether the screen is
// covered follows from what it leaves. GLUT keeps the vector it is given.
void initGlut(StartRequest& request)
{
    requireGlutLibrary();
    static std::vector<char*> arguments;
    for (std::string& argument : request.glutArguments)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    int count = static_cast<int>(request.glutArguments.size());
    glutInit(&count, arguments.data());
    reportDisplayErrorsInOneLine(displayNamed(request));
    request.coversScreen = request.mode == RunMode::kScreenSaver && count > 1;
}

}  // namespace

void runNimbral(int argc, char** argv)
{
    // Before any library is loaded late: none from the program's own folder.
    restrictLibrarySearch();
    StartRequest request = startRequestFor(argc, argv, std::getenv(kHostWindowVariable),
                                           hostWindowsSupported(), commandLineConventions());
    // Before the installation check: the settings dialog starts previews of
    // files wherever they lie, and a preview offers nothing and shows no box.
    if (request.mode == RunMode::kPreview)
        runPreview(request.hostWindow);
    runInstaller();
    if (request.mode == RunMode::kRefused)
        refuseStart(request.refusal);
    answerWithoutWindow(request);
    // A host decides how many of us run, and its window needs no GLUT.
    const bool hosted = request.mode == RunMode::kHostWindow;
    if (!hosted)
        takeLockAndDecide(request);
    chooseRasterizerThreads(request.mode);
    if (!hosted) {
        requireDisplay(request);
        initGlut(request);
    }
    createParticles();
    showFrameRateLine(request.showFrameRate);
    if (hosted)
        runInHostWindow(request);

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
    std::exit(0);
}
