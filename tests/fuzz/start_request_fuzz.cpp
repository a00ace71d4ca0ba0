// Drives the reader of the start request with arbitrary command lines and
// window variables: the input is split at zero bytes, the pieces before the
// last are the arguments after the program's name and the last one is
// XSCREENSAVER_WINDOW's value; an input without a zero byte is one argument,
// with the variable unset. Each piece gets an allocation of its exact size, so
// that AddressSanitizer catches a read past the end of one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/start_request.h"

namespace {

// A display as DISPLAY names one.
constexpr char kDisplay[] = "localhost:10.0";

// Aborting is how a libFuzzer target reports a finding; the line on stderr tells which rule was
// broken.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "start request: %s\n", what);
    std::abort();
}

// Unlike assert, this still checks in a build that defines NDEBUG.
void check(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

// The caller releases the block with std::free. A std::string's own buffer may have spare room
// behind the text, where a read past the end would go unnoticed.
char* exactCopy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Stricter than strtol and strtoull, which also accept leading spaces and a sign; callers use it
// to rule those out before converting.
bool isDigits(const std::string& text, bool hex)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && !(hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))))
            return false;
    return true;
}

// The window number the text names, read again by the C library; 0 for none.
unsigned long long reparsedWindow(const std::string& text)
{
    // A bare "0x" is too short to count as hexadecimal; its x then fails the decimal digit test
    // and the result is 0.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (!isDigits(digits, hex))
        return 0;
    // Naming base 10 keeps a leading zero from meaning octal, so 010 reads as 10. A number past
    // the range comes back as ULLONG_MAX, not wrapped round.
    return std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
}

// Undoes the quoting of a shown value from `at` (just past the opening quote)
// up to the closing quote, which `at` is left on; false if the quoting is broken.
bool unquote(const std::string& message, size_t& at, std::string& value)
{
    // Only lower-case hexadecimal digits are known here, so an escape written with capitals counts
    // as broken quoting.
    auto hexDigit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // An escaped quote is consumed together with its backslash in the body, so the loop can stop
    // only at an unescaped one.
    for (; at < message.size() && message[at] != '"'; ++at) {
        if (message[at] != '\\') {
            value += message[at];
            continue;
        }
        if (++at >= message.size())
            return false;
        const char escaped = message[at];
        if (escaped == 'n' || escaped == 't' || escaped == 'r')
            value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : '\r';
        else if (escaped == '"' || escaped == '\\')
            value += escaped;
        else if (escaped == 'x' && at + 2 < message.size() && hexDigit(message[at + 1]) >= 0 &&
                 hexDigit(message[at + 2]) >= 0) {
            // For \x1b this gives 1 * 16 + 11 = 27.
            value += static_cast<char>(hexDigit(message[at + 1]) * 16 + hexDigit(message[at + 2]));
            // Leaves `at` on the second digit; the loop's own increment steps past it.
            at += 2;
        } else
            return false;
    }
    // Reaching the end of the message means that the closing quote never came.
    return at < message.size();
}

void checkPrintableLine(const std::string& message)
{
    // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it is
    // unsigned, they fail the upper one.
    for (const char c : message)
        check(c >= 0x20 && c <= 0x7e, "the message holds a byte outside printable ASCII");
}

// One line of printable ASCII that names the source, gives the value back
// exactly (or its start, marked as cut, when long) and ends with the problem.
void checkMessage(const GivenValue& value)
{
    const std::string message = refusalMessage(value);
    checkPrintableLine(message);
    const std::string start = "nimbral: " + value.source;
    std::string end = std::string(": ") + value.problem;
    // The fuzzer's displays need no escaping: see kDisplay.
    if (!value.display.empty())
        end += " \"" + value.display + "\"";
    if (value.hint != nullptr)
        end += std::string(" (") + value.hint + ")";
    check(message.compare(0, start.size(), start) == 0, "the message does not name the source");
    if (value.missing) {
        check(message == start + end, "the message of a missing value is not source and problem");
        return;
    }
    check(message.compare(start.size(), 2, " \"") == 0, "no quoted value after the source");
    size_t at = start.size() + 2;
    std::string shown;
    check(unquote(message, at, shown), "the quoting of the value is broken");
    std::string after = message.substr(at + 1);
    if (value.text.size() > kLongestShownValue) {
        check(shown == value.text.substr(0, kLongestShownValue), "a long value does not show its start");
        const std::string mark = "... (" + std::to_string(value.text.size()) + " bytes)";
        check(after.compare(0, mark.size(), mark) == 0, "a cut value is not marked as cut");
        after = after.substr(mark.size());
    } else {
        check(shown == value.text, "the quoted value is not the value given");
    }
    check(after == end, "the message does not end with the problem");
}

// Where the switch stands where Unix options count: past the options read or
// ignored, each with its value (the next argument, unless joined on with "=");
// -root is a switch of its own. Elsewhere the first argument.
size_t switchAt(const std::vector<std::string>& arguments, bool unixOptions)
{
    static const char* const kFrameRateFlags[] = {"--fps", "-fps", "--no-fps", "-no-fps"};
    static const char* const kFlags[] = {"--install", "-install", "--noinstall", "-noinstall"};
    static const char* const kValued[] = {"--window-id", "-window-id", "--delay",  "-delay",
                                          "--display",   "-display",   "--visual", "-visual"};
    size_t at = 1;
    while (unixOptions && at < arguments.size()) {
        const std::string& argument = arguments[at];
        size_t span = 0;
        for (const char* flag : kFrameRateFlags)
            if (argument == flag)
                span = 1;
        // The ignored flags' "=" and what follows are read as no value.
        for (const char* flag : kFlags)
            if (argument == flag || argument.rfind(std::string(flag) + "=", 0) == 0)
                span = 1;
        for (const char* option : kValued)
            if (argument == option)
                span = 2;
            else if (argument.rfind(std::string(option) + "=", 0) == 0)
                span = 1;
        if (span == 0)
            break;
        at += span;
    }
    return std::min(at, arguments.size());
}

void checkRequest(const StartRequest& request, const std::vector<std::string>& arguments,
                  const char* windowVariable, CommandLineConventions conventions)
{
    const bool unixOptions = conventions == CommandLineConventions::kUnixOptions;
    const size_t at = switchAt(arguments, unixOptions);
    const bool switched = at < arguments.size();
    const std::string first = switched ? arguments[at] : "";
    const bool rootFirst = unixOptions && (first == "-root" || first == "--root");
    bool rootNamed = false;  // -root in either form anywhere: a value may hold it too
    for (const std::string& argument : arguments)
        rootNamed = rootNamed || argument == "-root" || argument == "--root";
    const bool saver = rootFirst || (first.size() >= 2 && (first[1] == 's' || first[1] == 'S'));
    const RunMode mode = request.mode;
    // Options alone run the window, unless they name a host's window or a bad value.
    check(switched || (mode == RunMode::kWindowed && !request.window.given) ||
              (arguments.size() > 1 && (mode == RunMode::kHostWindow || mode == RunMode::kRefused)),
          "a start without a switch is neither the window nor a host's");
    check((unixOptions && (first == "--help" || first == "-h")) == (mode == RunMode::kShowUsage),
          "the usage for another argument, or not for --help");
    check((unixOptions && first == "--version") == (mode == RunMode::kShowVersion),
          "the version for another argument, or not for --version");
    check(unixOptions || request.endNote.empty(), "a note where Unix options do not count");
    const bool endsSilently = unixOptions && mode == RunMode::kEndSilently;
    check(!endsSilently || request.endNote.find("nimbral --help") != std::string::npos,
          "no note on the end that points to --help");
    // One line or more, each of ours and printable.
    for (size_t start = 0; start < request.endNote.size();) {
        const size_t end = std::min(request.endNote.find('\n', start), request.endNote.size());
        const std::string line = request.endNote.substr(start, end - start);
        checkPrintableLine(line);
        check(line.rfind("nimbral: ", 0) == 0, "a line of the note that is not ours");
        start = end + 1;
    }
    const bool preview = !unixOptions && first.size() >= 2 && first[1] == 'p';
    check(preview == (mode == RunMode::kPreview), "the preview switch and the mode disagree");
    check(!saver || mode == RunMode::kScreenSaver || mode == RunMode::kHostWindow ||
              mode == RunMode::kRefused,
          "the screen-saver switch and the mode disagree");
    check(saver || (mode != RunMode::kScreenSaver && (mode != RunMode::kHostWindow || !switched)),
          "a screen saver without its switch");
    check(request.takesLock ==
              (mode == RunMode::kScreenSaver || mode == RunMode::kShowAbout || mode == RunMode::kEndSilently),
          "the lock is taken by the wrong starts");
    // GLUT gets the line, a display named as -display NAME at its end.
    const std::vector<std::string>& glut = request.glutArguments;
    check(!glut.empty() && glut[0] == arguments[0], "GLUT is not given the program's name first");
    check(!request.displayValue.given || (glut.size() >= 3 && glut[glut.size() - 2] == "-display" &&
                                          glut.back() == request.displayValue.text),
          "GLUT is not given the display named");

    const bool refused = mode == RunMode::kRefused;
    check((request.refusal.problem != nullptr) == refused, "refused without a problem, or the reverse");
    if (refused) {
        const std::string& source = request.refusal.source;
        check(source == "--window-id" || source == "-window-id" || source == kHostWindowVariable ||
                  source == "--delay" || source == "-delay" || source == "--display" || source == "-display",
              "refused for something else than a window, a delay or a display");
        checkMessage(request.refusal);
        return;
    }
    const GivenValue& window = request.window;
    const bool rootWindow = mode == RunMode::kHostWindow && !window.given;
    // The about box reads the line as a saver does, and draws into no window.
    check(!window.given || mode == RunMode::kHostWindow || mode == RunMode::kShowAbout,
          "a window value in a start that draws into no host's window");
    check(!rootWindow || rootNamed, "the root window without -root");
    check(request.onRootWindow == rootWindow && (!rootWindow || !request.hostWindow),
          "the root and a window's id, or the root in a start that draws on no host's window");
    check(!request.displayValue.given || !request.displayValue.text.empty(), "an empty display accepted");
    if (window.given) {
        check(request.hostWindow.has_value() && *request.hostWindow >= 1, "window 0 accepted");
        check(reparsedWindow(window.text) == request.hostWindow, "the window is not the number given");
        if (window.source == kHostWindowVariable)
            check(windowVariable != nullptr && window.text == windowVariable, "not the variable's value");
        else
            check(window.source == "--window-id" || window.source == "-window-id",
                  "an unknown window option");
    }
    if (request.delayValue.given) {
        check(request.delay >= 0 && request.delay <= 10000000, "a delay outside 0 to 10 s");
        const std::string& text = request.delayValue.text;
        check(isDigits(text, false) && std::strtol(text.c_str(), nullptr, 10) == request.delay,
              "the delay is not the number given");
    } else {
        check(request.delay == -1, "a delay that was not given");
    }
    // A usable window may still be refused once the host's display is asked about it.
    if (!window.given)
        return;
    for (const HostWindowOpening opening :
         {HostWindowOpening::kNoSuchWindow, HostWindowOpening::kInputOnly, HostWindowOpening::kNoGlVisual,
          HostWindowOpening::kNoDisplay, HostWindowOpening::kNoGlContext}) {
        for (const char* display : {kDisplay, ""}) {
            GivenValue refusedOpening = window;
            noteOpeningProblem(refusedOpening, opening, display);
            checkMessage(refusedOpening);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Starting with one empty piece makes the count one more than the zero bytes: "a", 0, "b", 0
    // gives "a", "b" and "", hence two arguments and a variable that is set but empty.
    std::vector<std::string> pieces{""};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    std::vector<std::string> arguments{"nimbral"};
    char* windowVariable = nullptr;
    // An empty input adds no argument at all, which covers the start without a switch.
    if (pieces.size() == 1) {
        if (size > 0)
            arguments.push_back(pieces[0]);
    } else {
        arguments.insert(arguments.end(), pieces.begin(), pieces.end() - 1);
        windowVariable = exactCopy(pieces.back());
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(exactCopy(argument));
    // Ends the vector with a null pointer, as main's argv does; argc leaves it out.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());

    for (const CommandLineConventions conventions :
         {CommandLineConventions::kUnixOptions, CommandLineConventions::kWindowsSwitches}) {
        checkRequest(startRequestFor(argc, argv.data(), windowVariable, true, conventions), arguments,
                     windowVariable, conventions);
        // Where there are no hosts, no value from outside is looked at.
        const StartRequest hostless = startRequestFor(argc, argv.data(), windowVariable, false, conventions);
        check(hostless.mode != RunMode::kHostWindow && hostless.mode != RunMode::kRefused,
              "a host's value looked at where there are no hosts");
    }
    // Both conventions have run on the same argv by now, so a change made by either shows up here.
    for (int i = 0; i < argc; ++i)
        check(arguments[static_cast<size_t>(i)] == argv[static_cast<size_t>(i)], "an argument was changed");

    // The last entry is the null terminator, and the window variable may be null too; std::free
    // ignores both.
    for (char* copy : argv)
        std::free(copy);
    std::free(windowVariable);
    return 0;
}
