// Black windows over the monitors beside the screen saver's own, on Windows.
// They are made on GLUT's thread, whose loop dispatches every message of the
// thread, so they need no loop of their own; they never draw with GL. When the
// monitors change while the screen saver runs, the system tells every top-level
// window with WM_DISPLAYCHANGE, and the covers are planned again
// (app/cover_plan.h): new monitors get one, covers of monitors gone or moved go.
#include <windows.h>

#include <vector>

#include "app/cover_plan.h"
#include "app/platform.h"

namespace {

constexpr wchar_t kCoverClassName[] = L"NimbralMonitorCover";
constexpr wchar_t kWatcherClassName[] = L"NimbralMonitorWatcher";
// The system may still be settling the new layout when it tells us: a second
// look a little later catches what the first one missed.
constexpr UINT kSecondLookTimer = 1;
constexpr UINT kSecondLookDelayMs = 400;

// The screen saver's own window: what is typed over a cover goes there.
HWND coveredFrom = nullptr;

struct Cover {
    HWND window;
    ScreenRect area;
};
std::vector<Cover> covers;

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

BOOL CALLBACK listMonitor(HMONITOR /*monitor*/, HDC /*context*/, LPRECT area, LPARAM monitors)
{
    reinterpret_cast<std::vector<ScreenRect>*>(monitors)->push_back(
        {area->left, area->top, area->right, area->bottom});
    return TRUE;
}

HWND makeCover(const ScreenRect& area)
{
    // A tool window has no taskbar button; it takes no activation, so that
    // showing it leaves the keyboard where it is.
    const HWND cover =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClassName, L"", WS_POPUP,
                        area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    if (cover != nullptr)
        ShowWindow(cover, SW_SHOWNOACTIVATE);
    return cover;
}

// Brings the covers in line with the monitors as they are now.
void followMonitors()
{
    RECT cloud{};
    if (!GetWindowRect(coveredFrom, &cloud))
        return;
    std::vector<ScreenRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, listMonitor, reinterpret_cast<LPARAM>(&monitors));
    std::vector<ScreenRect> present;
    for (const Cover& cover : covers)
        present.push_back(cover.area);
    const CoverPlan plan = planCovers(monitors, {cloud.left, cloud.top, cloud.right, cloud.bottom}, present);

    std::vector<Cover> next;
    for (std::size_t index : plan.keep)
        next.push_back(covers[index]);
    for (std::size_t index : plan.remove)
        DestroyWindow(covers[index].window);
    for (const ScreenRect& area : plan.make) {
        if (const HWND window = makeCover(area))
            next.push_back({window, area});
    }
    covers = next;
}

// A hidden top-level window that hears of display changes even while no cover
// stands (one monitor at start).
LRESULT CALLBACK watcherProcedure(HWND watcher, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DISPLAYCHANGE:
        followMonitors();
        SetTimer(watcher, kSecondLookTimer, kSecondLookDelayMs, nullptr);
        return 0;
    case WM_TIMER:
        KillTimer(watcher, kSecondLookTimer);
        followMonitors();
        return 0;
    default:
        return DefWindowProcW(watcher, message, wParam, lParam);
    }
}

bool registerClass(const wchar_t* name, WNDPROC procedure, HBRUSH background)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // No cursor of the class; the cover hides the pointer itself.
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

void coverOtherMonitors(WindowHandle window)
{
    coveredFrom = reinterpret_cast<HWND>(window);
    // Without the screen saver's window every monitor would be covered, its own too.
    if (coveredFrom == nullptr ||
        !registerClass(kCoverClassName, coverProcedure, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))))
        return;
    followMonitors();
    // Never shown: a top-level window hears WM_DISPLAYCHANGE all the same.
    if (registerClass(kWatcherClassName, watcherProcedure, nullptr))
        CreateWindowExW(WS_EX_TOOLWINDOW, kWatcherClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
}
