#include "app/start_request.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "app/run_mode.h"
#include "base/process_end.h"

namespace {

// Which of `names` the argument is, alone or with its value joined on with "="
// (as in --window-id=0x2400007); nullptr for none.
const char* optionNamed(const char* argument, std::initializer_list<const char*> names)
{
    for (const char* option : names) {
        const size_t length = std::strlen(option);
        if (std::strncmp(argument, option, length) == 0 &&
            (argument[length] == '\0' || argument[length] == '='))
            return option;
    }
    return nullptr;
}

// The option at argv[at] with its value, joined on or the next argument, which
// `at` is then moved to. `missing` is the problem when no value follows.
GivenValue optionValue(int argc, char** argv, int& at, const char* option, const char* missing)
{
    GivenValue value;
    value.given = true;
    value.source = option;
    const char* rest = argv[at] + std::strlen(option);
    if (*rest == '=')
        value.text = rest + 1;
    else if (at + 1 < argc)
        value.text = argv[++at];
    else {
        value.missing = true;
        value.problem = missing;
    }
    return value;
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
// A long value is cut, so that the line stays readable, and says so.
std::string shownValue(const std::string& value)
{
    const bool cut = value.size() > kLongestShownValue;
    std::string shown = "\"";
    for (const char c : cut ? value.substr(0, kLongestShownValue) : value) {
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
    shown += "\"";
    if (cut)
        shown += "... (" + std::to_string(value.size()) + " bytes)";
    return shown;
}

// Keeps the first bad value as the refusal, and a good one as the last given.
void takeValue(const GivenValue& value, GivenValue& kept, StartRequest& request)
{
    if (value.problem == nullptr)
        kept = value;
    else if (request.refusal.problem == nullptr)
        request.refusal = value;
}

// The root window named, as messages show it: the option alone.
GivenValue rootValue(const char* option)
{
    GivenValue value;
    value.given = true;
    value.source = option;
    value.missing = true;
    return value;
}

// Standard options of the classic hacks that mean nothing here, each with why;
// a start that carries them runs as without them, so that a host never takes it
// for a saver that failed and starts it again and again.
struct IgnoredOption {
    const char* names[4];  // the rest nullptr
    bool takesValue;
    const char* why;
};
const IgnoredOption kIgnoredOptions[] = {
    {{"--install", "-install", "--noinstall", "-noinstall"},
     false,
     "the picture needs no colormap of its own"},
    {{"--visual", "-visual"}, true, "the visual is chosen to suit OpenGL"},
};

// An option and its value as the next argument, unless it is joined on or
// none follows.
int valueSpan(int argc, char** argv, int at, const char* option)
{
    return argv[at][std::strlen(option)] == '=' || at + 1 >= argc ? 1 : 2;
}

// Which of an ignored option's names the argument is, as optionNamed reads it.
const char* ignoredOptionNamed(const char* argument, const IgnoredOption& ignored)
{
    for (const char* name : ignored.names)
        if (name != nullptr && optionNamed(argument, {name}) != nullptr)
            return name;
    return nullptr;
}

// A line more for standard error before the start goes on.
void addNote(StartRequest& request, const std::string& line)
{
    if (!request.endNote.empty())
        request.endNote += "\n";
    request.endNote += line;
}

// Notes an ignored option for standard error, and moves `at` past its value.
void skipIgnoredOption(int argc, char** argv, int& at, StartRequest& request)
{
    for (const IgnoredOption& ignored : kIgnoredOptions) {
        const char* option = ignoredOptionNamed(argv[at], ignored);
        if (option == nullptr)
            continue;
        if (ignored.takesValue)
            at += valueSpan(argc, argv, at, option) - 1;
        addNote(request, std::string("nimbral: ") + option + " ignored: " + ignored.why);
        return;
    }
}

void readWindowOption(int argc, char** argv, int& at, const char* option, StartRequest& request)
{
    GivenValue value = optionValue(argc, argv, at, option, "no window number follows");
    std::uint32_t window = 0;
    if (value.problem == nullptr && (value.problem = parseWindow(value.text, window)) == nullptr)
        request.hostWindow = window;
    takeValue(value, request.window, request);
}

void readDelayOption(int argc, char** argv, int& at, const char* option, StartRequest& request)
{
    GivenValue value = optionValue(argc, argv, at, option, "no number of microseconds follows");
    long delay = -1;
    if (value.problem == nullptr && (value.problem = parseDelay(value.text, delay)) == nullptr)
        request.delay = delay;
    takeValue(value, request.delayValue, request);
}

void readDisplayOption(int argc, char** argv, int& at, const char* option, StartRequest& request)
{
    GivenValue value = optionValue(argc, argv, at, option, "no display name follows");
    if (value.problem == nullptr && value.text.empty())
        value.problem = "no display name";
    if (value.problem == nullptr)
        request.displayValue = value;
    else
        request.badDisplay = value;
}

// --fps and --no-fps in either form, as the daemon's "Show frame rate" writes
// them: whether the argument turns the frame rate on or off, if it is one.
std::optional<bool> frameRateOption(const char* argument)
{
    for (const char* on : {"--fps", "-fps"})
        if (std::strcmp(argument, on) == 0)
            return true;
    for (const char* off : {"--no-fps", "-no-fps"})
        if (std::strcmp(argument, off) == 0)
            return false;
    return std::nullopt;
}

constexpr std::initializer_list<const char*> kWindowOptions = {"--window-id", "-window-id"};
constexpr std::initializer_list<const char*> kDelayOptions = {"--delay", "-delay"};
constexpr std::initializer_list<const char*> kDisplayOptions = {"--display", "-display"};

// How many arguments the Unix option at argv[at] spans with its value: 0 when
// it is none of those read or ignored here (a switch, or anything else).
int optionSpan(int argc, char** argv, int at)
{
    const char* argument = argv[at];
    if (isRootOption(argument) || frameRateOption(argument))
        return 1;
    for (const auto& names : {kWindowOptions, kDelayOptions, kDisplayOptions})
        if (const char* option = optionNamed(argument, names))
            return valueSpan(argc, argv, at, option);
    for (const IgnoredOption& ignored : kIgnoredOptions)
        if (const char* option = ignoredOptionNamed(argument, ignored))
            return ignored.takesValue ? valueSpan(argc, argv, at, option) : 1;
    return 0;
}

// Where the switch stands: daemons pass a user's line on in the order it was
// written, options before the switch too. The first argument that is neither
// an option nor an option's value, or -root, which is a switch of its own;
// argc for none.
int switchIndex(int argc, char** argv)
{
    int at = 1;
    while (at < argc && !isRootOption(argv[at])) {
        const int span = optionSpan(argc, argv, at);
        if (span == 0)
            return at;
        at += span;
    }
    return at;
}

// The values beside the switch, each one checked, in one pass: an option's
// value is never read as an option itself.
void readOptions(int argc, char** argv, int switchAt, StartRequest& request)
{
    for (int i = 1; i < argc; ++i) {
        if (i == switchAt)
            continue;
        if (const char* option = optionNamed(argv[i], kWindowOptions))
            readWindowOption(argc, argv, i, option, request);
        else if (const char* option = optionNamed(argv[i], kDelayOptions))
            readDelayOption(argc, argv, i, option, request);
        else if (const char* option = optionNamed(argv[i], kDisplayOptions))
            readDisplayOption(argc, argv, i, option, request);
        else if (isRootOption(argv[i]))
            request.root = rootValue(argv[i]);
        else if (const std::optional<bool> frameRate = frameRateOption(argv[i]))
            request.showFrameRate = *frameRate;
        else
            skipIgnoredOption(argc, argv, i, request);
    }
}

// The host's window from the variable, when no option names one.
void readWindowVariable(const char* windowVariable, StartRequest& request)
{
    if (request.window.given || windowVariable == nullptr || windowVariable[0] == '\0')
        return;
    GivenValue value;
    value.given = true;
    value.source = kHostWindowVariable;
    value.text = windowVariable;
    std::uint32_t window = 0;
    if ((value.problem = parseWindow(value.text, window)) == nullptr)
        request.hostWindow = window;
    takeValue(value, request.window, request);
}

// A bad display refuses every start that reads it, after any other bad value.
void decideDisplay(StartRequest& request)
{
    if (request.refusal.problem == nullptr && request.badDisplay.given)
        request.refusal = request.badDisplay;
}

// What GLUT is given: the arguments with the display options taken out, and
// the display named as GLUT reads it, -display NAME, at the end.
void chooseGlutArguments(int argc, char** argv, StartRequest& request)
{
    request.glutArguments.assign(argv, argv + (argc > 0 ? 1 : 0));
    for (int at = 1; at < argc;) {
        const int span = std::max(optionSpan(argc, argv, at), 1);
        if (optionNamed(argv[at], kDisplayOptions) == nullptr)
            request.glutArguments.insert(request.glutArguments.end(), argv + at, argv + at + span);
        at += span;
    }
    if (request.displayValue.given) {
        request.glutArguments.emplace_back("-display");
        request.glutArguments.push_back(request.displayValue.text);
    }
}

// The window the preview switch names, joined on with ":" or as the next
// argument; none when there is none or it is not a usable number.
std::optional<std::uint32_t> previewWindowFor(int argc, char** argv)
{
    const char* handle = nullptr;
    if (argv[1][2] == ':')
        handle = argv[1] + 3;
    else if (argv[1][2] == '\0' && argc > 2)
        handle = argv[2];
    std::uint32_t window = 0;
    if (handle == nullptr || parseWindow(handle, window) != nullptr)
        return std::nullopt;
    return window;
}

}  // namespace

StartRequest startRequestFor(int argc, char** argv, const char* windowVariable, bool hostWindowsSupported,
                             CommandLineConventions conventions)
{
    StartRequest request;
    const bool unixOptions = conventions == CommandLineConventions::kUnixOptions;
    // The hosts that name a window, the root or a pace are X's, whose savers
    // read Unix options, in any order.
    const bool readsOptions = unixOptions && hostWindowsSupported;
    const int switchAt = readsOptions ? switchIndex(argc, argv) : 1;
    const char* switchArgument = switchAt < argc ? argv[switchAt] : nullptr;
    RunMode switched = switchedModeFor(switchArgument, conventions, hostWindowsSupported);
    const bool readsValues = switched == RunMode::kScreenSaver || switched == RunMode::kWindowed ||
                             switched == RunMode::kShowAbout;
    if (readsOptions && readsValues && argc > 1) {
        if (switchArgument != nullptr && isRootOption(switchArgument))
            request.root = rootValue(switchArgument);
        readOptions(argc, argv, switchAt, request);
        if (switched != RunMode::kShowAbout)
            readWindowVariable(windowVariable, request);
        // Options alone that name a host's window (or the root) ask for a
        // screen-saver start, as the switch would; else they change the window's.
        if (switched == RunMode::kWindowed && (request.window.given || request.root.given))
            switched = RunMode::kScreenSaver;
        decideDisplay(request);
    }
    if (switched == RunMode::kPreview)
        request.hostWindow = previewWindowFor(argc, argv);
    request.mode =
        runModeFor(switched, request.window.given || request.root.given, request.refusal.problem != nullptr);
    // A host's start without a window named draws on the root.
    request.onRootWindow = request.mode == RunMode::kHostWindow && !request.window.given;
    if (unixOptions && request.mode == RunMode::kEndSilently)
        addNote(request,
                "nimbral: nothing to run for " + shownValue(switchArgument) + "; see nimbral --help");
    request.takesLock = request.mode == RunMode::kScreenSaver || request.mode == RunMode::kShowAbout ||
                        request.mode == RunMode::kEndSilently;
    if (readsOptions)
        chooseGlutArguments(argc, argv, request);
    else
        request.glutArguments.assign(argv, argv + argc);
    request.coversScreen = coversScreenFor(request.mode, request.glutArguments);
    request.installerStart = installerStartFor(argc > 1 ? argv[1] : nullptr);
    return request;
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
    case HostWindowOpening::kNoGlContext:
        return "no OpenGL context from the display";
    case HostWindowOpening::kOpened:
    case HostWindowOpening::kAlreadyServed:
        break;
    }
    return nullptr;
}

void noteOpeningProblem(GivenValue& value, HostWindowOpening opening, const char* displayName)
{
    value.problem = openingProblem(opening);
    value.display.clear();
    value.hint = nullptr;
    if (opening == HostWindowOpening::kNoGlContext) {
        value.display = displayName != nullptr ? displayName : "";
        value.hint = "an X server started without +iglx gives no indirect one";
        return;
    }
    if (opening != HostWindowOpening::kNoDisplay)
        return;
    if (displayName == nullptr || displayName[0] == '\0')
        value.problem = "no display to draw on: DISPLAY is not set";
    else
        value.display = displayName;
}

GivenValue openingRefusal(const StartRequest& request, HostWindowOpening opening, const char* displayName)
{
    // -root names no window: the message names the option alone.
    GivenValue value = request.window.given ? request.window : request.root;
    noteOpeningProblem(value, opening, displayName);
    return value;
}

std::string unreachableDisplayMessage(const char* displayName)
{
    if (displayName == nullptr || displayName[0] == '\0')
        return "nimbral: no display to draw on: DISPLAY is not set (name one with --display NAME)";
    return "nimbral: cannot open the display " + shownValue(displayName) +
           " (is its X server running? name another with --display NAME)";
}

std::string refusalMessage(const GivenValue& value)
{
    std::string problem = value.problem != nullptr ? value.problem : "";
    if (!value.display.empty())
        problem += " " + shownValue(value.display);
    if (value.hint != nullptr)
        problem += std::string(" (") + value.hint + ")";
    if (value.missing)
        return "nimbral: " + value.source + ": " + problem;
    return "nimbral: " + value.source + " " + shownValue(value.text) + ": " + problem;
}

void refuseStart(const GivenValue& value)
{
    std::fprintf(stderr, "%s\n", refusalMessage(value).c_str());
    endProgram(1);
}
