// A stand-in for the screen-saver settings' preview, for the Wine tests only:
// a window whose handle it prints ("host <handle>", in decimal, as the settings
// pass it after /p), and then what it sees of the child windows that others
// make inside it, on command. Commands come on standard input, one a line;
// each is answered with one line on standard output:
//   children        "client WxH" and, for each child window, "; NAME X,Y WxH",
//                   NAME being the file name of the program that made it
//   resize W H      gives the window's client area that size; "ok"
//   minimise        "ok"
//   restore         "ok"
//   close-child     asks every child window to close, as the settings do; "ok"
//   not-hosts       "DESKTOP MESSAGE-ONLY": the handles of windows that are no
//                   settings' window, the desktop window and a message-only
//                   window of this program, in decimal
//   destroy         "ok", then the window is destroyed and the program ends
// The end of the input ends it too. Its own thread keeps handling the window's
// messages meanwhile, as a dialog does: a child's process may wait on it.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kCommandMessage = WM_APP;
constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;

HWND host = nullptr;
DWORD mainThread = 0;

void answer(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string narrow(const wchar_t* text)
{
    char buffer[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

std::string programOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr)
        return "process-" + std::to_string(process);
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    const bool known = QueryFullProcessImageNameW(handle, 0, path, &length) != 0;
    CloseHandle(handle);
    if (!known)
        return "process-" + std::to_string(process);
    const wchar_t* name = std::wcsrchr(path, L'\\');
    return narrow(name != nullptr ? name + 1 : path);
}

std::string sizeOf(const RECT& area)
{
    return std::to_string(area.right - area.left) + "x" + std::to_string(area.bottom - area.top);
}

BOOL CALLBACK describeChild(HWND child, LPARAM report)
{
    // Children of children are not the preview's.
    if (GetParent(child) != host)
        return TRUE;
    RECT outer{};
    GetWindowRect(child, &outer);
    POINT corner{outer.left, outer.top};
    ScreenToClient(host, &corner);
    RECT client{};
    GetClientRect(child, &client);
    *reinterpret_cast<std::string*>(report) += "; " + programOf(child) + " " + std::to_string(corner.x) +
                                               "," + std::to_string(corner.y) + " " + sizeOf(client);
    return TRUE;
}

BOOL CALLBACK closeChild(HWND child, LPARAM)
{
    PostMessageW(child, WM_CLOSE, 0, 0);
    return TRUE;
}

void resizeClientArea(int width, int height)
{
    RECT outer{0, 0, width, height};
    AdjustWindowRect(&outer, static_cast<DWORD>(GetWindowLongW(host, GWL_STYLE)), FALSE);
    SetWindowPos(host, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void runCommand(const std::string& command)
{
    int width = 0;
    int height = 0;
    if (command == "children") {
        RECT client{};
        GetClientRect(host, &client);
        std::string report = "client " + sizeOf(client);
        EnumChildWindows(host, describeChild, reinterpret_cast<LPARAM>(&report));
        answer(report);
    } else if (std::sscanf(command.c_str(), "resize %d %d", &width, &height) == 2) {
        resizeClientArea(width, height);
        answer("ok");
    } else if (command == "minimise") {
        ShowWindow(host, SW_MINIMIZE);
        answer("ok");
    } else if (command == "restore") {
        ShowWindow(host, SW_RESTORE);
        answer("ok");
    } else if (command == "close-child") {
        EnumChildWindows(host, closeChild, 0);
        answer("ok");
    } else if (command == "not-hosts") {
        const HWND messageOnly = CreateWindowExW(0, L"PreviewHost", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                 GetModuleHandleW(nullptr), nullptr);
        answer(std::to_string(reinterpret_cast<std::uintptr_t>(GetDesktopWindow())) + " " +
               std::to_string(reinterpret_cast<std::uintptr_t>(messageOnly)));
    } else if (command == "destroy") {
        answer("ok");
        DestroyWindow(host);
    } else {
        answer("unknown command: " + command);
    }
}

DWORD WINAPI readCommands(void*)
{
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        line[std::strcspn(line, "\r\n")] = '\0';
        PostThreadMessageW(mainThread, kCommandMessage, 0, reinterpret_cast<LPARAM>(new std::string(line)));
    }
    PostThreadMessageW(mainThread, kCommandMessage, 0, reinterpret_cast<LPARAM>(new std::string("destroy")));
    return 0;
}

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main()
{
    WNDCLASSEXW hostClass{};
    hostClass.cbSize = sizeof hostClass;
    hostClass.lpfnWndProc = hostProcedure;
    hostClass.hInstance = GetModuleHandleW(nullptr);
    hostClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    hostClass.lpszClassName = L"PreviewHost";
    RegisterClassExW(&hostClass);
    host = CreateWindowExW(0, L"PreviewHost", L"Preview host", WS_OVERLAPPEDWINDOW, 100, 100, 300, 300,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (host == nullptr) {
        answer("no window");
        return 1;
    }
    resizeClientArea(kPreviewWidth, kPreviewHeight);
    ShowWindow(host, SW_SHOW);
    mainThread = GetCurrentThreadId();
    // The thread's message queue exists before the reader posts to it.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    answer("host " + std::to_string(reinterpret_cast<std::uintptr_t>(host)));
    CreateThread(nullptr, 0, readCommands, nullptr, 0, nullptr);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == kCommandMessage) {
            const std::string* command = reinterpret_cast<std::string*>(message.lParam);
            runCommand(*command);
            delete command;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
