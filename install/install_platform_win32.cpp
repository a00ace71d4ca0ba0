// The self-installation's system calls on Windows, with the ANSI variants the
// installer's texts are made for. No box or request has an owner: the
// program's window does not exist yet.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "install/install_platform.h"

std::size_t lookUpSystemFolder(char* folder, std::size_t capacity)
{
    return GetSystemDirectoryA(folder, static_cast<UINT>(capacity));
}

std::size_t lookUpProgramPath(char* path, std::size_t capacity)
{
    // A path that does not fit comes back cut short, as long as the buffer, and
    // before Windows Vista without its terminating zero: the length tells.
    return GetModuleFileNameA(nullptr, path, static_cast<DWORD>(capacity));
}

bool entryExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool askYesNo(const char* caption, const char* text)
{
    return MessageBoxA(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void showErrorBox(const char* caption, const char* text)
{
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

bool copyFileReplacing(const char* source, const char* destination)
{
    return CopyFileA(source, destination, FALSE) != 0;
}

void startProgram(const char* program, const char* parameters, const char* folder)
{
    ShellExecuteA(nullptr, "open", program, parameters, folder, SW_SHOW);
}

void endProcess()
{
    std::exit(0);
}
