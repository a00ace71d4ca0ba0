// The control of the back-buffer check, for the Wine tests only: a plain GLUT
// program, linked with the ordinary import libraries, that marks the back
// buffer, swaps twice and reads it back, in a window of the screen's size.
// Prints "kept" when it reads either mark (a swap that copies or one that
// exchanges the buffers), else "lost", and ends.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned char kFirstMark[3] = {0, 0, 40};
constexpr unsigned char kSecondMark[3] = {40, 0, 0};

void clearTo(const unsigned char (&mark)[3])
{
    glClearColor(mark[0] / 255.0f, mark[1] / 255.0f, mark[2] / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool reads(const unsigned char (&pixel)[4], const unsigned char (&mark)[3])
{
    return pixel[0] == mark[0] && pixel[1] == mark[1] && pixel[2] == mark[2];
}

void display()
{
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    clearTo(kFirstMark);
    glutSwapBuffers();
    clearTo(kSecondMark);
    glutSwapBuffers();
    unsigned char pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(glutGet(GLUT_WINDOW_WIDTH) / 2, glutGet(GLUT_WINDOW_HEIGHT) / 2, 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixel);
    const bool kept = reads(pixel, kFirstMark) || reads(pixel, kSecondMark);
    std::printf("%s (%d, %d, %d)\n", kept ? "kept" : "lost", pixel[0], pixel[1], pixel[2]);
    std::fflush(stdout);
    std::exit(kept ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    glutCreateWindow("Back buffer control");
    glutDisplayFunc(display);
    glutMainLoop();
}
