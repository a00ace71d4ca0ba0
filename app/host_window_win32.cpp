// Drawing into the window that Windows' screen-saver settings hand over for
// their preview ("/p <handle>"): a child window of our own, with a pixel format
// of its own, covers the dialog's window and follows its size. It is disabled,
// so it never takes the keyboard and the dialog gets the clicks on it. The
// dialog's process owns the host, so nothing tells us when it is minimised,
// hidden, resized or destroyed: the loop asks four times a second.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "app/host_window.h"
#include "app/host_window_loop.h"
#include "base/frame_rest.h"
#include "base/process_end.h"

namespace {

using Clock = HostClock;

constexpr wchar_t kPreviewClassName[] = L"NimbralPreview";

// The settings' window and ours in it, one process-wide value; each field
// starts at its start value.
struct Win32HostWindow {
    HWND host = nullptr;
    HWND child = nullptr;
    HDC childContext = nullptr;
};
Win32HostWindow win32Host;

// Ends at once with status 0, without the run-time's or the driver's teardown:
// there is nothing to save, and the window being drawn into may be gone already.
[[noreturn]] void endAtOnce()
{
    endProgram(0, ProgramEnd::kAtOnce);
}

LRESULT CALLBACK previewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The system closes the preview when the user picks another screen saver,
    // starts the full one or closes the dialog; the child also goes with the host.
    case WM_CLOSE:
    case WM_DESTROY:
        endAtOnce();
    case WM_ERASEBKGND:
        return 1;  // every frame paints every pixel
    case WM_PAINT:
        // What shows again needs drawing, however still the picture.
        ValidateRect(window, nullptr);
        pictureChanged();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool registerPreviewClass()
{
    WNDCLASSEXW previewClass{};
    previewClass.cbSize = sizeof previewClass;
    // GL keeps one device context for the window's whole life.
    previewClass.style = CS_OWNDC;
    previewClass.lpfnWndProc = previewProcedure;
    previewClass.hInstance = GetModuleHandleW(nullptr);
    previewClass.lpszClassName = kPreviewClassName;
    return RegisterClassExW(&previewClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A settings dialog hands over a child window of its own, on this desktop. The
// desktop window itself, a window of another desktop and one that hangs on no
// desktop (a message-only window) are no preview: a child of the desktop window
// would be a full-screen window of its own, above everything and never ended.
bool isPreviewWindow(HWND window)
{
    const HWND desktop = GetDesktopWindow();
    return window != desktop && IsWindow(window) &&
           GetAncestor(GetAncestor(window, GA_ROOT), GA_PARENT) == desktop;
}

bool readHostSize(int& width, int& height)
{
    RECT area{};
    if (!GetClientRect(win32Host.host, &area))
        return false;
    width = area.right - area.left;
    height = area.bottom - area.top;
    return true;
}

// A double-buffered RGBA format with a depth buffer, as GLUT's own window has.
bool makeContextCurrent()
{
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.cDepthBits = 24;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(win32Host.childContext, &wanted);
    if (format == 0 || !SetPixelFormat(win32Host.childContext, format, &wanted))
        return false;
    const HGLRC context = wglCreateContext(win32Host.childContext);
    return context != nullptr && wglMakeCurrent(win32Host.childContext, context);
}

// Whether the host's window shows: not while it, or the dialog it lies in, is
// hidden or minimised.
bool hostShows(int width, int height)
{
    // False too while any window the child lies in is hidden.
    return IsWindowVisible(win32Host.child) && !IsIconic(GetAncestor(win32Host.host, GA_ROOT)) && width > 0 &&
           height > 0;
}

DWORD millisecondsUntil(Clock::time_point then, Clock::time_point now)
{
    if (then <= now)
        return 0;
    // Rounded up, so that a wait never ends just short of its time and spins.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - now).count();
    return static_cast<DWORD>(left);
}

}  // namespace

void resizeChild(int width, int height)
{
    SetWindowPos(win32Host.child, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The settings' preview is drawn into their window.
bool hostWindowsSupported()
{
    return true;
}

const char* hostDisplayName()
{
    return "";
}

HostWindowOpening openHostWindow(std::uint32_t window, const char*)
{
    win32Host.host = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    int width = 0;
    int height = 0;
    if (!isPreviewWindow(win32Host.host) || !readHostSize(width, height) || !registerPreviewClass())
        return HostWindowOpening::kNoSuchWindow;
    // Disabled: no keyboard focus, and the host gets the clicks. No notice to the
    // host as the child comes and goes, which would wait on the dialog's thread.
    win32Host.child =
        CreateWindowExW(WS_EX_NOPARENTNOTIFY, kPreviewClassName, L"",
                        WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, width,
                        height, win32Host.host, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (win32Host.child == nullptr)
        return HostWindowOpening::kNoSuchWindow;
    win32Host.childContext = GetDC(win32Host.child);
    if (win32Host.childContext == nullptr || !makeContextCurrent())
        return HostWindowOpening::kNoGlVisual;
    // The client area is drawn whole: no screen bound but the driver's.
    noteHostOpened(width, height, 0, 0, hostShows(width, height));
    return HostWindowOpening::kOpened;
}

// Windows has no root window to draw on: the preview's window is a host's.
HostWindowOpening openRootWindow(const char*)
{
    return HostWindowOpening::kNoSuchWindow;
}

// The messages that have come.
void handleHostEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            endAtOnce();
        DispatchMessageW(&message);
    }
}

// Whether the host's window is still there, shows, and has its size: the
// dialog's process owns it, so no message tells us.
void lookAtHost()
{
    if (!IsWindow(win32Host.host) || !IsWindow(win32Host.child))
        endAtOnce();
    int width = 0;
    int height = 0;
    if (!readHostSize(width, height))
        endAtOnce();
    noteHostSize(width, height);
    const bool nowSeen = hostShows(width, height);
    // What shows again is as the host left it until drawn.
    if (nowSeen && !hostLoop.seen)
        pictureChanged();
    hostLoop.seen = nowSeen;
}

// Wakes for the next look at the host's window too, since nothing tells us of its changes.
void waitForHostEvent(bool untilDeadline, Clock::time_point deadline)
{
    const Clock::time_point wakeUp =
        untilDeadline ? std::min(deadline, hostLoop.nextLook) : hostLoop.nextLook;
    MsgWaitForMultipleObjectsEx(0, nullptr, millisecondsUntil(wakeUp, Clock::now()), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
}

void swapHostWindowBuffers()
{
    SwapBuffers(win32Host.childContext);
}
