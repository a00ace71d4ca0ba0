// Prints what a live message box says, for the Wine tests only: the texts of
// the controls of the box captioned as the first argument, one a line, in
// UTF-8, a line feed within a text written as \n. Waits up to 20 s for the box
// to show; ends with 1 when none does.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK printText(HWND control, LPARAM)
{
    wchar_t text[4096];
    const int length = GetWindowTextW(control, text, sizeof text / sizeof text[0]);
    std::string line;
    char bytes[8];
    for (int i = 0; i < length; ++i) {
        if (text[i] == L'\r')
            continue;
        if (text[i] == L'\n') {
            line += "\\n";
            continue;
        }
        // Surrogate pairs do not occur in the boxes' texts.
        const int size = WideCharToMultiByte(CP_UTF8, 0, &text[i], 1, bytes, sizeof bytes, nullptr, nullptr);
        line.append(bytes, size > 0 ? size : 0);
    }
    if (!line.empty())
        std::printf("%s\n", line.c_str());
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // The class of the system's dialog boxes, a message box's among them.
    HWND box = nullptr;
    for (int tries = 0; tries < 100 && box == nullptr; ++tries) {
        box = FindWindowA("#32770", argv[1]);
        if (box == nullptr)
            Sleep(200);
    }
    if (box == nullptr)
        return 1;
    EnumChildWindows(box, printText, 0);
    return 0;
}
