// A GLU32.dll as a web page could leave it in the Downloads folder, for the
// Wine tests only: it exports what Install.exe imports from the system's
// GLU32.dll, and when any program loads it, it leaves a file beside itself
// ("GLU32.dll.ran", in whatever case the system names the library) that says
// so. It must never run.
#include <windows.h>

#include <string>

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return TRUE;
    const std::wstring marker = std::wstring(path) + L".ran";
    const HANDLE file =
        CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return TRUE;
}

__declspec(dllexport) void WINAPI gluOrtho2D(double, double, double, double) {}

__declspec(dllexport) void WINAPI gluPerspective(double, double, double, double) {}

}  // extern "C"
