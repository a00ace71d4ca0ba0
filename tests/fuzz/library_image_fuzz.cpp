// Drives the reader of a library's headers and exports with arbitrary files:
// the installer reads any file named glut32.dll that lies beside it or in the
// system folder. The input is the whole file, as the installer hands it over:
// a string, whose every index the build checks against its size
// (_GLIBCXX_ASSERTIONS), beside AddressSanitizer's checks of the memory. What
// the reader gives must come from the file: every name is there, ended by a
// zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "install/library_image.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "library image: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto names = exportedNamesOf64BitLibrary(bytes);
    if (!names)
        return 0;
    if (bytes.compare(0, 2, "MZ") != 0)
        fail("names read from a file that does not start with MZ");
    if (names->size() > 65536)
        fail("more names than the reader allows");
    for (const std::string& name : *names) {
        if (bytes.find(name + '\0') == std::string::npos)
            fail("a name that the file does not hold");
    }
    return 0;
}
