// The operating-system calls of start-up on Windows.
#include <windows.h>

#include <cstdlib>

#include "app/platform.h"
#include "app/swap_control.h"
#include "render/driver_function.h"
#include "render/gl_extensions.h"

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
        return InstanceLock::kAlreadyHeld;
    return lock != nullptr ? InstanceLock::kAcquired : InstanceLock::kUnavailable;
}

CommandLineConventions commandLineConventions()
{
    // Windows starts a screen saver with its switches alone, and a switch it
    // does not run ends silently, as it always has.
    return CommandLineConventions::kWindowsSwitches;
}

// There is no display to lose, and GLUT's messages stay its own.
void reportDisplayErrorsInOneLine(const char* /*displayName*/) {}

const char* unreachableDisplay(const char* /*displayName*/)
{
    return nullptr;
}

void showInformationBox(const char* caption, const char* text, const char* /*displayName*/)
{
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}

WindowHandle findOwnTopLevelWindow(const char* title)
{
    // FindWindowEx walks the top-level windows of that title one after another.
    for (HWND window = FindWindowExA(nullptr, nullptr, nullptr, title); window != nullptr;
         window = FindWindowExA(nullptr, window, nullptr, title)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
            return reinterpret_cast<WindowHandle>(window);
    }
    return 0;
}

void describeTopLevelWindow(WindowHandle /*window*/)
{
    // Windows takes the icon from the executable's resources and the owning
    // process from the window itself.
}

void stripWindowFrame(WindowHandle window)
{
    // The bare pop-up style: no caption, border or system menu remains. The
    // window stays visible: a style without WS_VISIBLE hides it from Windows,
    // whose clicks then go to the window beneath, and keys with them, so that
    // Escape could no longer end the screen saver.
    SetWindowLongA(toWindow(window), GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
}

void placeWindowOnTop(WindowHandle window, int width, int height)
{
    SetWindowPos(toWindow(window), HWND_TOPMOST, 0, 0, width, height, 0);
}

void keepKeyboard(WindowHandle /*window*/)
{
    // A topmost window that the user saw appear has the keyboard already.
}

bool requestSwapInterval(int interval)
{
    // Both functions come from the driver.
    using ExtensionsString = const char*(WINAPI*)();
    using SwapInterval = BOOL(WINAPI*)(int);
    const auto extensions = reinterpret_cast<ExtensionsString>(driverFunction("wglGetExtensionsStringEXT"));
    if (extensions == nullptr || !hasExtension(extensions(), "WGL_EXT_swap_control"))
        return false;
    const auto setInterval = reinterpret_cast<SwapInterval>(driverFunction("wglSwapIntervalEXT"));
    return setInterval != nullptr && setInterval(interval) != FALSE;
}

double displayRefreshRate()
{
    const HWND window = WindowFromDC(wglGetCurrentDC());
    MONITORINFOEXA monitor{};
    monitor.cbSize = sizeof monitor;
    if (window == nullptr ||
        GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) == 0)
        return 0.0;
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsA(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) == 0)
        return 0.0;
    // 0 and 1 stand for the hardware's default rate.
    return mode.dmDisplayFrequency > 1 ? mode.dmDisplayFrequency : 0.0;
}

long screenPixelCount()
{
    return static_cast<long>(GetSystemMetrics(SM_CXSCREEN)) * GetSystemMetrics(SM_CYSCREEN);
}

int usableProcessorCount()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0)
        return 0;
    int count = 0;
    for (; process != 0; process &= process - 1)
        ++count;
    return count;
}

void setEnvironmentVariable(const char* name, const char* value)
{
    // The C run-time's copy, which a driver's getenv reads, and the process's.
    _putenv_s(name, value);
}
