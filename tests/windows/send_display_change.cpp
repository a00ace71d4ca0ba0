// Tells every top-level window that the displays changed, as the system does
// when a monitor comes or goes, for the Wine tests only (Wine does not notice
// monitors added to a running X server).
#include <windows.h>

int main()
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    SendMessageTimeoutW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    return 0;
}
