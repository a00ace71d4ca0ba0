// How the program's own window on X11 ends when its display fails it: the
// connection lost (the server ended or the line broke), a request the server
// refuses (among them an OpenGL context it cannot give: indirect rendering,
// which X servers refuse unless started with +iglx), or an error of GLUT's
// once it has opened the display. The X library's defaults say these in two
// or more lines of its own; each is one line of ours here, naming the display,
// and ends the process with status 1 at once: nothing is left to save, and
// the connection cannot be used for an orderly end.
#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/platform.h"
#include "app/x11_lost_display.h"
#include "base/process_end.h"

namespace {

// GLUT's display by name: the one GLUT was given, or DISPLAY's.
const char* glutDisplayName = nullptr;

constexpr char kIndirectHint[] = "an X server started without +iglx gives no indirect OpenGL context";

[[noreturn]] void endWithLine(const char* line)
{
    std::fprintf(stderr, "nimbral: %s\n", line);
    endProgram(1, ProgramEnd::kAtOnce);
}

int endOnLostConnection(Display* display)
{
    endOnLostDisplay(DisplayString(display));
}

// Whether the request that failed is one of the server's OpenGL extension.
bool isGlxRequest(Display* display, const XErrorEvent& error)
{
    int opcode = 0, firstEvent = 0, firstError = 0;
    return XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError) != 0 &&
           error.request_code == opcode;
}

int endOnRefusedRequest(Display* display, XErrorEvent* error)
{
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    char line[768];
    if (isGlxRequest(display, *error))
        std::snprintf(line, sizeof line, "the display \"%s\" gives no OpenGL context (%s): %s",
                      DisplayString(display), text, kIndirectHint);
    else
        std::snprintf(line, sizeof line, "the display \"%s\" refused a request: %s", DisplayString(display),
                      text);
    endWithLine(line);
}

void endOnGlutError(const char* format, va_list arguments)
{
    char said[256];
    std::vsnprintf(said, sizeof said, format, arguments);
    // GLUT's texts start in upper case, as sentences of their own.
    if (said[0] >= 'A' && said[0] <= 'Z')
        said[0] = static_cast<char>(said[0] - 'A' + 'a');
    const bool aboutGl = std::strstr(said, "context") != nullptr || std::strstr(said, "isual") != nullptr;
    char line[768];
    std::snprintf(line, sizeof line, "no OpenGL window on the display \"%s\": %s%s%s",
                  XDisplayName(glutDisplayName), said, aboutGl ? "; " : "", aboutGl ? kIndirectHint : "");
    endWithLine(line);
}

}  // namespace

void endOnLostDisplay(const char* displayName)
{
    static std::atomic_flag told = ATOMIC_FLAG_INIT;
    if (told.test_and_set()) {
        for (;;)
            pause();
    }
    std::fprintf(stderr, "nimbral: lost the connection to the display \"%s\"\n", displayName);
    endProgram(1, ProgramEnd::kAtOnce);
}

void reportDisplayErrorsInOneLine(const char* displayName)
{
    glutDisplayName = displayName;
    XSetIOErrorHandler(endOnLostConnection);
    XSetErrorHandler(endOnRefusedRequest);
    glutInitErrorFunc(endOnGlutError);
}

const char* unreachableDisplay(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr)
        return XDisplayName(displayName);
    XCloseDisplay(display);
    return nullptr;
}
