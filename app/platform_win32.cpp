// The operating-system calls of start-up on Windows.
#include <windows.h>

#include "app/platform.h"

namespace {

HWND toWindow(WindowHandle window)
{
    return reinterpret_cast<HWND>(window);
}

}  // namespace

InstanceLock acquireInstanceLock(const char* name)
{
    // The handle is kept nowhere: the lock is owned until the process ends.
    const HANDLE lock = CreateMutexA(nullptr, TRUE, name);
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return InstanceLock::alreadyHeld;
    return lock != nullptr ? InstanceLock::acquired : InstanceLock::unavailable;
}

void showInformationBox(const char* caption, const char* text)
{
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}

WindowHandle findTopLevelWindow(const char* title)
{
    return reinterpret_cast<WindowHandle>(FindWindowA(nullptr, title));
}

void stripWindowFrame(WindowHandle window)
{
    // The bare pop-up style alone: no caption, border or system menu remains.
    SetWindowLongA(toWindow(window), GWL_STYLE, static_cast<LONG>(WS_POPUP));
}

void placeWindowOnTop(WindowHandle window, int width, int height)
{
    SetWindowPos(toWindow(window), HWND_TOPMOST, 0, 0, width, height, 0);
}
