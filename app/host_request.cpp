#include "app/host_request.h"

#include <cstring>
#include <initializer_list>

namespace {

// The first of the named options after the switch, into `request`: its name as
// given, and its value, either joined on with "=" (as in --window-id=0x2400007)
// or the next argument. `missing` is the problem when no value follows.
void findOption(int argc, char** argv, std::initializer_list<const char*> names,
                const char* missing, HostRequest& request)
{
    for (int i = 2; i < argc; ++i) {
        for (const char* option : names) {
            const size_t length = std::strlen(option);
            const char* argument = argv[i];
            if (std::strncmp(argument, option, length) != 0 ||
                (argument[length] != '\0' && argument[length] != '='))
                continue;
            request.given = true;
            request.source = option;
            if (argument[length] == '=')
                request.value = argument + length + 1;
            else if (i + 1 < argc)
                request.value = argv[i + 1];
            else {
                request.missingValue = true;
                request.problem = missing;
            }
            return;
        }
    }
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

}  // namespace

HostRequest delayRequestFor(int argc, char** argv)
{
    HostRequest request;
    findOption(argc, argv, {"--delay", "-delay"}, "no number of microseconds follows", request);
    if (request.given && request.problem == nullptr)
        request.problem = parseDelay(request.value, request.delay);
    return request;
}

HostRequest hostRequestFor(int argc, char** argv, const char* environmentValue)
{
    HostRequest request;
    findOption(argc, argv, {"--window-id", "-window-id"}, "no window number follows", request);
    if (!request.given && environmentValue != nullptr && environmentValue[0] != '\0') {
        request.given = true;
        request.source = kHostWindowVariable;
        request.value = environmentValue;
    }
    if (request.given && request.problem == nullptr)
        request.problem = parseWindow(request.value, request.window);
    return request;
}

std::string hostRequestMessage(const HostRequest& request, const char* problem)
{
    if (request.missingValue)
        return "nimbral: " + request.source + ": " + problem;
    return "nimbral: " + request.source + " " + shownValue(request.value) + ": " + problem;
}
