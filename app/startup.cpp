#include "app/startup.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

#include "app/about_text.h"
#include "app/host_request.h"
#include "app/host_window.h"
#include "app/main_window.h"
#include "app/platform.h"
#include "app/run_mode.h"
#include "app/view_state.h"
#include "install/installer.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "sim/particles.h"
#include "sim/step.h"

namespace {

[[noreturn]] void refuseHostWindow(const HostRequest& request, const char* problem)
{
    std::fprintf(stderr, "%s\n", hostRequestMessage(request, problem).c_str());
    std::exit(1);
}

// A screen-saver start that a host hands a window to draw into. The host decides
// how many run (one per monitor, and a preview), so these take no lock.
HostRequest hostRequestOf(int argc, char** argv)
{
    if (!hostWindowsSupported() || runModeFor(argv[1]) != RunMode::kScreenSaver)
        return {};
    HostRequest request = hostRequestFor(argc, argv, std::getenv(kHostWindowVariable));
    if (request.problem != nullptr)
        refuseHostWindow(request, request.problem);
    const HostRequest delay = delayRequestFor(argc, argv);
    if (delay.problem != nullptr)
        refuseHostWindow(delay, delay.problem);
    request.delay = delay.delay;
    return request;
}

// An argument-driven start ends here unless it asks for the screen saver.
void decideArgumentDrivenStart(const char* firstArgument)
{
    if (acquireInstanceLock(kInstanceMutexName) == InstanceLock::kAlreadyHeld)
        std::exit(0);
    const RunMode mode = runModeFor(firstArgument);
    if (mode == RunMode::kShowAbout)
        showInformationBox(kMessageCaption, kAboutText);
    if (mode != RunMode::kScreenSaver)
        std::exit(0);
}

[[noreturn]] void runInHostWindow(const HostRequest& request)
{
    switch (openHostWindow(request.window)) {
    case HostWindowOpening::kOpened:
        break;
    case HostWindowOpening::kAlreadyServed:
        std::exit(0);
    case HostWindowOpening::kNoSuchWindow:
        refuseHostWindow(request, "no such window");
    case HostWindowOpening::kInputOnly:
        refuseHostWindow(request, "an InputOnly window cannot show a picture");
    case HostWindowOpening::kNoGlVisual:
        refuseHostWindow(request, "no OpenGL visual on that window's screen");
    case HostWindowOpening::kNoDisplay:
        refuseHostWindow(request, "cannot open the display");
    }
    useFrameOutput({swapHostWindowBuffers, requestHostRedisplay});
    // Frames follow the display's refresh where the driver can pace them.
    requestSwapInterval(1);
    initRenderState();
    runHostWindowLoop(request.delay, onIdle, onDisplay, onReshape);
}

}  // namespace

int runNimbral(int argc, char** argv)
{
    runInstaller();
    HostRequest host;
    if (argc > 1) {
        host = hostRequestOf(argc, argv);
        if (!host.given)
            decideArgumentDrivenStart(argv[1]);
    }

    // GLUT takes its own options out of argc and argv; the tests below see what is left.
    glutInit(&argc, argv);
    createParticles();
    if (host.given)
        runInHostWindow(host);
    if (argc > 1) {
        windowWidth = glutGet(GLUT_SCREEN_WIDTH);
        windowHeight = glutGet(GLUT_SCREEN_HEIGHT);
    }
    createMainWindow();
    if (argc > 1)
        restyleMainWindow();
    initRenderState();
    glutMainLoop();

    releaseParticles();
    return 0;
}
