#include "app/start_request.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/run_mode.h"

namespace {

// The first of the named options after the switch: its name as given, and its
// value, either joined on with "=" (as in --window-id=0x2400007) or the next
// argument. `missing` is the problem when no value follows.
GivenValue findOption(int argc, char** argv, std::initializer_list<const char*> names,
                      const char* missing)
{
    GivenValue found;
    for (int i = 2; i < argc; ++i) {
        for (const char* option : names) {
            const size_t length = std::strlen(option);
            const char* argument = argv[i];
            if (std::strncmp(argument, option, length) != 0 ||
                (argument[length] != '\0' && argument[length] != '='))
                continue;
            found.given = true;
            found.source = option;
            if (argument[length] == '=')
                found.text = argument + length + 1;
            else if (i + 1 < argc)
                found.text = argv[i + 1];
            else {
                found.missing = true;
                found.problem = missing;
            }
            return found;
        }
    }
    return found;
}

int digitValue(char c, int base)
{
    int digit = 16;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

// Hex with 0x or 0X, or else decimal; nothing else, not even a sign or a space.
// X resource ids are 32-bit, so anything larger names no window either.
const char* parseWindow(const std::string& text, std::uint32_t& window)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const int base = hex ? 16 : 10;
    const size_t first = hex ? 2 : 0;
    if (text.size() <= first)
        return "not a window number";
    std::uint64_t number = 0;
    for (size_t i = first; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return "not a window number";
        number = number * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (number > 0xFFFFFFFFu)
            return "too large for a window number";
    }
    if (number == 0)
        return "0 names no window";
    window = static_cast<std::uint32_t>(number);
    return nullptr;
}

// Ten seconds between frames is far slower than any saver is meant to run.
constexpr long kLongestDelay = 10000000;

// A plain decimal number of microseconds, as a host's settings write it.
const char* parseDelay(const std::string& text, long& delay)
{
    if (text.empty())
        return "not a number of microseconds";
    long number = 0;
    for (char c : text) {
        const int digit = digitValue(c, 10);
        if (digit < 0)
            return "not a number of microseconds";
        number = number * 10 + digit;
        if (number > kLongestDelay)
            return "more than 10 seconds between frames";
    }
    delay = number;
    return nullptr;
}

// A value from the command line or the environment as a message shows it: in
// double quotes, on one line whatever it holds. Line ends, tabs, quotes and
// backslashes are escaped as in C (\n, \t, \", \\), and every other byte
// outside printable ASCII as \xNN, so that nothing in it can reach the terminal
// as a control sequence (the values are numbers; a non-ASCII byte is a mistake).
std::string shownValue(const std::string& value)
{
    std::string shown = "\"";
    for (const char c : value) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '"' || c == '\\')
            shown += std::string("\\") + c;
        else if (byte < 0x20 || byte > 0x7e) {
            static const char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0xf];
        } else
            shown += c;
    }
    return shown + "\"";
}

// The window a host names, if any: the option wins over the variable.
GivenValue windowValueFor(int argc, char** argv, const char* windowVariable, std::uint32_t& window)
{
    GivenValue value = findOption(argc, argv, {"--window-id", "-window-id"}, "no window number follows");
    if (!value.given && windowVariable != nullptr && windowVariable[0] != '\0') {
        value.given = true;
        value.source = kHostWindowVariable;
        value.text = windowVariable;
    }
    if (value.given && value.problem == nullptr)
        value.problem = parseWindow(value.text, window);
    return value;
}

GivenValue delayValueFor(int argc, char** argv, long& delay)
{
    GivenValue value = findOption(argc, argv, {"--delay", "-delay"}, "no number of microseconds follows");
    if (value.given && value.problem == nullptr)
        value.problem = parseDelay(value.text, delay);
    return value;
}

// The value that refuses the start (the window's first), or nullptr.
const GivenValue* refusedValue(const StartRequest& request)
{
    if (request.window.problem != nullptr)
        return &request.window;
    if (request.delayValue.problem != nullptr)
        return &request.delayValue;
    return nullptr;
}

}  // namespace

StartRequest startRequestFor(int argc, char** argv, const char* windowVariable,
                             bool hostWindowsSupported)
{
    StartRequest request;
    request.glutArgumentCount = argc;
    request.glutArguments = argv;
    if (argc <= 1)
        return request;
    request.mode = runModeFor(argv[1]);
    if (request.mode == RunMode::kScreenSaver && hostWindowsSupported) {
        request.window = windowValueFor(argc, argv, windowVariable, request.hostWindow);
        request.delayValue = delayValueFor(argc, argv, request.delay);
        if (const GivenValue* refused = refusedValue(request)) {
            request.mode = RunMode::kRefused;
            request.refusal = *refused;
        } else if (request.window.given) {
            request.mode = RunMode::kHostWindow;
        }
    }
    request.takesLock = request.mode != RunMode::kRefused && request.mode != RunMode::kHostWindow;
    return request;
}

bool isPreviewStart(int argc, char** argv, std::uint32_t& window)
{
    window = 0;
    if (argc <= 1 || argv[1][0] == '\0' || argv[1][1] != 'p')
        return false;
    const char* handle = nullptr;
    if (argv[1][2] == ':')
        handle = argv[1] + 3;
    else if (argv[1][2] == '\0' && argc > 2)
        handle = argv[2];
    if (handle != nullptr && parseWindow(handle, window) != nullptr)
        window = 0;
    return true;
}

const char* openingProblem(HostWindowOpening opening)
{
    switch (opening) {
    case HostWindowOpening::kNoSuchWindow:
        return "no such window";
    case HostWindowOpening::kInputOnly:
        return "an InputOnly window cannot show a picture";
    case HostWindowOpening::kNoGlVisual:
        return "no OpenGL visual on that window's screen";
    case HostWindowOpening::kNoDisplay:
        return "cannot open the display";
    case HostWindowOpening::kOpened:
    case HostWindowOpening::kAlreadyServed:
        break;
    }
    return nullptr;
}

std::string refusalMessage(const GivenValue& value)
{
    const std::string problem = value.problem != nullptr ? value.problem : "";
    if (value.missing)
        return "nimbral: " + value.source + ": " + problem;
    return "nimbral: " + value.source + " " + shownValue(value.text) + ": " + problem;
}

void refuseStart(const GivenValue& value)
{
    std::fprintf(stderr, "%s\n", refusalMessage(value).c_str());
    std::exit(1);
}
