#include "app/startup.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "app/about_text.h"
#include "app/main_window.h"
#include "app/platform.h"
#include "app/run_mode.h"
#include "app/view_state.h"
#include "install/installer.h"
#include "render/render_state.h"
#include "sim/particles.h"

namespace {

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

}  // namespace

int runNimbral(int argc, char** argv)
{
    runInstaller();
    if (argc > 1)
        decideArgumentDrivenStart(argv[1]);

    // GLUT takes its own options out of argc and argv; the tests below see what is left.
    glutInit(&argc, argv);
    createParticles();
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
