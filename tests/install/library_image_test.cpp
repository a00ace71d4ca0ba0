// The library check reads files as data: what it finds in 64-bit libraries,
// and that nothing else passes for one, however the file is cut or damaged.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "install/library_image.h"
#include "tests/install/library_images.h"

namespace {

using Names = std::vector<std::string>;

TEST(LibraryImage, ReadsTheExportedNamesOfA64BitLibraryOnly)
{
    const Names glut{"glutInit", "glutMainLoop", "glutSwapBuffers"};
    const struct {
        const char* what;
        std::string image;
        std::optional<Names> names;
    } cases[] = {
        {"64-bit library", libraryImage(glut), glut},
        {"64-bit library exporting nothing", libraryImage({}), Names{}},
        {"32-bit library", libraryImage(glut, {kMachineX86, true}), std::nullopt},
        {"64-bit program", libraryImage(glut, {kMachineX64, false}), std::nullopt},
        {"empty file", "", std::nullopt},
        {"text file", "This is not a library.\r\n", std::nullopt},
        {"MZ and nothing else", "MZ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exportedNamesOf64BitLibrary(c.image), c.names);
    }
}

// Cut anywhere before its last byte, a library is no library; and tables that
// point outside the file, or claim more names than any library has, are damage.
TEST(LibraryImage, AFileCutShortOrPointingOutsideItselfIsNoLibrary)
{
    const std::string whole = libraryImage({"glutInit", "glutMainLoop"});
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(exportedNamesOf64BitLibrary(whole.substr(0, length)), std::nullopt) << "cut at " << length;

    const struct {
        const char* what;
        std::size_t offset;  // of a 4-byte field, from the file's start
        std::uint32_t value;
    } damages[] = {
        {"PE header beyond the end", 0x3c, 0x7ffffff0},
        {"export directory outside every section", 0x40 + 24 + 112, 0x900000},
        {"name table outside every section", 0x200 + 32, 0xfffffff0},
        {"more names than any library", 0x200 + 24, 0x7fffffff},
        {"a name outside every section", 0x200 + 40, 0x10},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        std::string image = whole;
        for (std::size_t i = 0; i < 4; ++i)
            image[d.offset + i] = static_cast<char>(d.value >> (8 * i) & 0xff);
        EXPECT_EQ(exportedNamesOf64BitLibrary(image), std::nullopt);
    }
}

}  // namespace
