#include "sim/particles_testing.h"
#include "tests/support/gl_window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "app/view_state.h"
#include "base/frame_output.h"
#include "base/frame_rest.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "tests/support/program_state.h"
#include "tests/support/x_display.h"

namespace {

bool windowOpen = false;
std::vector<Particle> testParticles(kParticleCount);

int displayCount = 0;
// Whether the window's loop would make idle calls, as GLUT's loop sets its idle
// handler when told of a rest; tests call onIdle themselves.
bool idleCallsWanted = true;
void noteRestChanged()
{
    idleCallsWanted = !pictureResting();
}

void ignoreDisplay() {}
void countDisplay()
{
    ++displayCount;
}

Rgb glPixel(GLenum buffer, int x, int y)
{
    GLubyte rgb[3] = {0, 0, 0};
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace

void drainGlutEvents()
{
    glFinish();
    for (int i = 0; i < 20; ++i)
        glutMainLoopEvent();
}

void openTestWindow(int width, int height)
{
    if (!windowOpen) {
        // GLUT would end the program too without a display, but with a line that
        // does not say what the tests need. The check's connection closes only
        // once GLUT's is open: an X server that loses its last client resets, and
        // refuses new clients while it does.
        Display* checked = openRequiredDisplay();
        int argc = 1;
        char name[] = "nimbral-test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        XCloseDisplay(checked);
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowPosition(0, 0);
        glutInitWindowSize(width, height);
        glutCreateWindow("nimbral-test");
        useFrameOutput({glutSwapBuffers, glutPostRedisplay, noteRestChanged});
        glutDisplayFunc(ignoreDisplay);
        drainGlutEvents();
        // The first reshape comes before the render state, as in a screen-saver
        // start whose restyling makes the window system send the new size at once.
        onReshape(width, height);
        initRenderState();
        windowOpen = true;
        return;
    }
    glutReshapeWindow(width, height);
    drainGlutEvents();
    onReshape(width, height);
}

void startCountingDisplays()
{
    glutDisplayFunc(countDisplay);
    drainGlutEvents();
    displayCount = 0;
}

int countedDisplays()
{
    return displayCount;
}

bool idleCallsRun()
{
    return idleCallsWanted;
}

void startFreshScene(int width, int height)
{
    resetProgramState();
    idleCallsWanted = true;
    openTestWindow(width, height);
}

void endScene()
{
    resetProgramState();
    idleCallsWanted = true;
    glutDisplayFunc(ignoreDisplay);
}

// What the X server shows in the window, read with XGetImage: reading GL_FRONT
// back through the driver does not see the swapped image under every driver.
Rgb frontPixel(int x, int y)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    glFinish();
    XSync(display, False);
    XImage* image = XGetImage(display, window, x, view.windowHeight - 1 - y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {-1, -1, -1};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

Rgb backPixel(int x, int y)
{
    return glPixel(GL_BACK, x, y);
}

std::vector<GLubyte> frontImage()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    glFinish();
    XSync(display, False);
    const int width = view.windowWidth;
    const int height = view.windowHeight;
    std::vector<GLubyte> pixels(static_cast<size_t>(width) * height * 3);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, height - 1 - row);
            GLubyte* out = &pixels[(static_cast<size_t>(row) * width + column) * 3];
            out[0] = static_cast<GLubyte>((pixel >> 16) & 0xFF);
            out[1] = static_cast<GLubyte>((pixel >> 8) & 0xFF);
            out[2] = static_cast<GLubyte>(pixel & 0xFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

void useHiddenParticles()
{
    for (Particle& particle : testParticles)
        particle = Particle{0.0f, 0.0f, 50.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    particles = testParticles.data();
}

Particle& placeTestParticle(int index, float x, float y, float z, float mass)
{
    Particle& particle = testParticles[index];
    particle = Particle{x, y, z, 0.0f, 0.0f, 0.0f, mass, 1.0f / mass};
    return particle;
}

std::vector<Particle>& useSeededParticles()
{
    particles = testParticles.data();
    resetRandomGenerator();
    seedAllParticles();
    return testParticles;
}
