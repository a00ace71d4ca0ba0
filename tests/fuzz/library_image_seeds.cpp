// Writes the test's library images into a folder, as the seeds of the library
// reader's fuzzing: a 64-bit glut32.dll with every entry point and without the
// last, a library that exports nothing, and files of other machines, formats
// and kinds.
//   library_image_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/install/library_images.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: library_image_seeds FOLDER\n");
        return 2;
    }
    const std::vector<std::string> two{"glutInit", "glutMainLoop"};
    const std::vector<std::pair<const char*, std::string>> seeds{
        {"glut32", glutLibraryImage()},
        {"glut32-without-last", glutLibraryImageWithout("glutWireTorus")},
        {"no-exports", libraryImage({})},
        {"x86-pe32", libraryImage(two, k32BitLibrary)},
        {"arm64", libraryImage(two, {kMachineArm64, kFormatPe32Plus, true})},
        {"x64-pe32", libraryImage(two, {kMachineX64, kFormatPe32, true})},
        {"x64-program", libraryImage(two, {kMachineX64, kFormatPe32Plus, false})},
    };
    for (const auto& [name, image] : seeds) {
        const std::string path = std::string(argv[1]) + "/" + name;
        std::ofstream file(path, std::ios::binary);
        file.write(image.data(), static_cast<std::streamsize>(image.size()));
        if (!file) {
            std::fprintf(stderr, "library_image_seeds: can't write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
