#include "app/host_request.h"

#include <cstring>

namespace {

bool isOption(const char* argument)
{
    return std::strcmp(argument, "--window-id") == 0 || std::strcmp(argument, "-window-id") == 0;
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

}  // namespace

HostRequest delayRequestFor(int argc, char** argv)
{
    HostRequest request;
    for (int i = 2; i < argc && !request.given; ++i) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (name != "--delay" && name != "-delay")
            continue;
        request.given = true;
        request.source = name;
        request.missingValue = equals == std::string::npos && i + 1 >= argc;
        if (request.missingValue)
            request.problem = "no number of microseconds follows";
        else
            request.value = equals != std::string::npos ? argument.substr(equals + 1) : argv[i + 1];
    }
    if (request.given && request.problem == nullptr)
        request.problem = parseDelay(request.value, request.delay);
    return request;
}

HostRequest hostRequestFor(int argc, char** argv, const char* environmentValue)
{
    HostRequest request;
    for (int i = 2; i < argc && !request.given; ++i) {
        if (!isOption(argv[i]))
            continue;
        request.given = true;
        request.source = argv[i];
        if (i + 1 < argc)
            request.value = argv[i + 1];
        request.missingValue = i + 1 >= argc;
        if (request.missingValue)
            request.problem = "no window number follows";
    }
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
    return "nimbral: " + request.source + " \"" + request.value + "\": " + problem;
}
