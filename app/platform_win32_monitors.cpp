// Black windows over the monitors beside the screen saver's own, on Windows.
// They are made on GLUT's thread, whose loop dispatches every message of the
// thread, so they need no loop of their own; they never draw with GL.
#include <windows.h>

#include "app/platform.h"

namespace {

constexpr wchar_t kCoverClassName[] = L"NimbralMonitorCover";

// The screen saver's own window: what is typed over a cover goes there.
HWND coveredFrom = nullptr;

LRESULT CALLBACK coverProcedure(HWND cover, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        // A click leaves the keyboard with the screen saver's window, so that
        // Escape still ends it.
        return MA_NOACTIVATE;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_CHAR:
        // Should a cover get the keyboard all the same, its characters reach the
        // screen saver's window as if typed there.
        PostMessageW(coveredFrom, message, wParam, lParam);
        return 0;
    default:
        return DefWindowProcW(cover, message, wParam, lParam);
    }
}

bool registerCoverClass()
{
    WNDCLASSEXW coverClass{};
    coverClass.cbSize = sizeof coverClass;
    coverClass.lpfnWndProc = coverProcedure;
    coverClass.hInstance = GetModuleHandleW(nullptr);
    // The background brush paints the whole window; no cursor of the class.
    coverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    coverClass.lpszClassName = kCoverClassName;
    return RegisterClassExW(&coverClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Monitors that share any pixel with the screen saver's window are left to it:
// some systems list a monitor that spans several others (Wine's, from an X
// screen split into monitors), and a cover over it would hide the cloud.
bool overlaps(const RECT& one, const RECT& other)
{
    RECT shared{};
    return IntersectRect(&shared, &one, &other) != 0;
}

// Called for each monitor with its rectangle on the virtual screen, which
// extends to negative coordinates for monitors left of or above the primary.
BOOL CALLBACK coverMonitor(HMONITOR /*monitor*/, HDC /*context*/, LPRECT monitorArea, LPARAM coveredArea)
{
    if (overlaps(*reinterpret_cast<const RECT*>(coveredArea), *monitorArea))
        return TRUE;
    // A tool window has no taskbar button; it takes no activation, so that
    // showing it leaves the keyboard where it is.
    const HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                       kCoverClassName, L"", WS_POPUP, monitorArea->left, monitorArea->top,
                                       monitorArea->right - monitorArea->left,
                                       monitorArea->bottom - monitorArea->top, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    if (cover != nullptr)
        ShowWindow(cover, SW_SHOWNOACTIVATE);
    return TRUE;
}

}  // namespace

void coverOtherMonitors(WindowHandle window)
{
    coveredFrom = reinterpret_cast<HWND>(window);
    RECT coveredArea{};
    // Without the screen saver's window every monitor would be covered, its own too.
    if (coveredFrom == nullptr || !GetWindowRect(coveredFrom, &coveredArea) || !registerCoverClass())
        return;
    EnumDisplayMonitors(nullptr, nullptr, coverMonitor, reinterpret_cast<LPARAM>(&coveredArea));
}
