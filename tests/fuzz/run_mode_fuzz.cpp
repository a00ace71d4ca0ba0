// Drives the run-mode decision with arbitrary argument vectors: the input is
// split at zero bytes into arguments, as the system hands them to the program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/run_mode.h"

namespace {

RunMode expectedMode(const std::string& argument)
{
    if (argument.size() < 2)
        return RunMode::kEndSilently;
    if (argument[1] == 's' || argument[1] == 'S')
        return RunMode::kScreenSaver;
    if (argument[1] == 'c')
        return RunMode::kShowAbout;
    return RunMode::kEndSilently;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments{"nimbral"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0)
        arguments.push_back(current);

    // Each argument gets its own exact-size allocation, so that AddressSanitizer
    // catches a read past the end of a short one.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        char* copy = static_cast<char*>(std::malloc(argument.size() + 1));
        std::copy(argument.begin(), argument.end(), copy);
        copy[argument.size()] = '\0';
        argv.push_back(copy);
    }
    argv.push_back(nullptr);

    const int argc = static_cast<int>(arguments.size());
    if (argc > 1 && runModeFor(argv[1]) != expectedMode(arguments[1]))
        std::abort();

    for (char* copy : argv)
        std::free(copy);
    return 0;
}
