// The self-installation's system calls on Windows, through the wide-character
// variants: the ANSI ones cannot name a folder outside the system's code page
// (a Russian user's "Загрузки" on an English Windows), and their buffers end at
// MAX_PATH. No box or request has an owner: the program's window does not
// exist yet.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/process_end.h"
#include "install/glut_library.h"
#include "install/install_platform.h"

namespace {

std::wstring wideText(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8Text(const wchar_t* wide, std::size_t length)
{
    if (length == 0)
        return {};
    const int size = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, size, text.data(), bytes, nullptr, nullptr);
    return text;
}

// A file path for the file calls. Past MAX_PATH they take a full path only in
// its "\\?\" form (and a network path as "\\?\UNC\server\share\...").
std::wstring filePath(const std::string& path)
{
    const std::wstring wide = wideText(path);
    if (wide.size() < MAX_PATH || wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    if (wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\')
        return L"\\\\?\\" + wide;
    if (wide.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + wide.substr(2);
    return wide;
}

// Puts `file` where the system's words name "%1", and leaves out their other
// inserts, which no call here fills.
std::string withInserts(const std::string& text, const std::string& file)
{
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size() || text[i + 1] < '0' || text[i + 1] > '9') {
            filled += text[i];
            continue;
        }
        if (text[i + 1] == '1')
            filled += file;
        ++i;
        while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
            ++i;
    }
    return filled;
}

// The system's own words for an error code, in the user's language, as one
// line: "Access is denied.". A code it has no words for is given as a number.
// Words that name a file ("Bad EXE format for %1.") name `file`.
std::string errorText(DWORD code, const std::string& file = "")
{
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string text = message == nullptr ? std::string() : utf8Text(message, length);
    LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "Windows error " + std::to_string(code) + "." : withInserts(text, file);
}

CopyRefusal refusalOf(DWORD code)
{
    switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return CopyRefusal::kAccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return CopyRefusal::kInUse;
    default:
        return CopyRefusal::kOther;
    }
}

// More than any library: a larger file is not read into memory.
constexpr LONGLONG kLargestLibrary = 64LL * 1024 * 1024;

// In the session's namespace, as the screen saver's own lock.
constexpr wchar_t kInstallerLockName[] = L"Nimbral ScreenSaver Installer";
// This process's hold of it, while it has one.
HANDLE installerLock = nullptr;

}  // namespace

std::string systemFolder()
{
    // The size asked for includes the terminating zero; the length written does not.
    std::vector<wchar_t> folder(GetSystemDirectoryW(nullptr, 0) + 1);
    const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0 || length >= folder.size())
        return {};
    return utf8Text(folder.data(), length);
}

std::string programPath()
{
    // The length that fits is not asked for but found: a path that does not fit
    // comes back cut short, as long as the buffer. Paths end at 32,767 characters.
    for (DWORD capacity = MAX_PATH; capacity <= 65536; capacity *= 2) {
        std::vector<wchar_t> path(capacity);
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), capacity);
        if (length == 0)
            return {};
        if (length < capacity)
            return utf8Text(path.data(), length);
    }
    return {};
}

EntryKind entryKind(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(filePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return EntryKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kFolder : EntryKind::kFile;
}

std::optional<FileVersion> fileVersion(const std::string& path)
{
    const std::wstring file = filePath(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()))
        return std::nullopt;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) ||
        fixed == nullptr || fixedSize < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != VS_FFI_SIGNATURE)
        return std::nullopt;
    return FileVersion{{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                        HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)}};
}

bool askYesNo(const std::string& caption, const std::string& text)
{
    return MessageBoxW(nullptr, wideText(text).c_str(), wideText(caption).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void showErrorBox(const std::string& caption, const std::string& text)
{
    MessageBoxW(nullptr, wideText(text).c_str(), wideText(caption).c_str(), MB_OK | MB_ICONERROR);
}

CopyResult copyFileReplacing(const std::string& source, const std::string& destination)
{
    const std::wstring from = filePath(source);
    const std::wstring to = filePath(destination);
    if (CopyFileW(from.c_str(), to.c_str(), FALSE))
        return {true, {}, CopyRefusal::kNone};
    return copyRefusedWith(GetLastError());
}

CopyResult copyRefusedWith(std::uint32_t errorCode)
{
    return {false, errorText(errorCode), refusalOf(errorCode), errorCode};
}

void removeDownloadMark(const std::string& path)
{
    // A file without the stream, or a file system without streams, fails the
    // call, and nothing is lost.
    DeleteFileW(filePath(path + ":Zone.Identifier").c_str());
}

bool takeInstallerLock()
{
    // Apart from the running screen saver's lock: the installed copy may run
    // while an installer asks. Owned until released or the process ends.
    installerLock = CreateMutexW(nullptr, TRUE, kInstallerLockName);
    if (installerLock != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(installerLock);
        installerLock = nullptr;
        return false;
    }
    return true;
}

void releaseInstallerLock()
{
    if (installerLock == nullptr)
        return;
    ReleaseMutex(installerLock);
    CloseHandle(installerLock);
    installerLock = nullptr;
}

void clearReadOnly(const std::string& path)
{
    const std::wstring file = filePath(path);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (attributes & FILE_ATTRIBUTE_READONLY) == 0)
        return;
    // Should this fail, the copy fails too and its box says why.
    SetFileAttributesW(file.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

std::optional<std::string> fileContents(const std::string& path)
{
    const HANDLE file = CreateFileW(filePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> contents;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart <= kLargestLibrary) {
        std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        if (bytes.empty() ||
            (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
             read == bytes.size()))
            contents = std::move(bytes);
    }
    CloseHandle(file);
    return contents;
}

std::optional<std::string> libraryLoadFailure(const std::string& path)
{
    // By its full path, so that no search is made; the libraries it needs come
    // from the system folder (restrictLibrarySearch). Kept loaded: GLUT's late
    // imports then find it loaded under its name, without a search.
    if (LoadLibraryW(filePath(path).c_str()) != nullptr)
        return std::nullopt;
    const DWORD error = GetLastError();
    const std::size_t lastSeparator = path.rfind('\\');
    return errorText(error, lastSeparator == std::string::npos ? path : path.substr(lastSeparator + 1));
}

bool libraryHasFunction(const std::string& path, const char* function)
{
    const HMODULE library = GetModuleHandleW(filePath(path).c_str());
    return library != nullptr && GetProcAddress(library, function) != nullptr;
}

ElevatedOutcome startElevatedAndWait(const std::string& program, const std::string& parameters)
{
    const std::wstring file = wideText(program);
    const std::wstring arguments = wideText(parameters);
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    // The verb that has Windows ask the user for the administrator's approval.
    start.lpVerb = L"runas";
    start.lpFile = file.c_str();
    start.lpParameters = arguments.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&start))
        return {GetLastError() == ERROR_CANCELLED ? ElevatedStart::kDeclined : ElevatedStart::kFailed, {}};
    ElevatedOutcome outcome{ElevatedStart::kEnded, {}};
    if (start.hProcess != nullptr) {
        WaitForSingleObject(start.hProcess, INFINITE);
        DWORD status = 0;
        if (GetExitCodeProcess(start.hProcess, &status))
            outcome.exitStatus = status;
        CloseHandle(start.hProcess);
    }
    return outcome;
}

void startProgram(const std::string& program, const std::string& parameters, const std::string& folder)
{
    ShellExecuteW(nullptr, L"open", wideText(program).c_str(), wideText(parameters).c_str(),
                  wideText(folder).c_str(), SW_SHOW);
}

void restrictLibrarySearch()
{
    // Windows 8 and later, and Windows 7 with its update KB2533623, have the
    // call; it comes from kernel32.dll, one of the known libraries that are
    // never taken from the program's folder.
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDirectories = reinterpret_cast<SetDirectories>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDirectories != nullptr && setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    // Without it, the current directory at least is taken out of the search.
    SetDllDirectoryW(L"");
}

void endProcess(std::uint32_t status)
{
    endProgram(static_cast<int>(status));
}
