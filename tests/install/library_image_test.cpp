// The library check reads files as data: what it finds in 64-bit libraries,
// and that nothing else passes for one, however the file is cut or damaged;
// and every entry point Nimbral may call, missing alone, is found missing by
// name, in the file and in the loaded library alike.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "install/glut_entry_points.h"
#include "install/glut_library.h"
#include "install/library_image.h"
#include "tests/install/fake_install_platform.h"
#include "tests/install/library_images.h"

namespace {

using Names = std::vector<std::string>;

// The names of cmake/classic-glut32-exports.txt, read as the build reads them:
// every line that starts with a letter.
Names classicExportsList()
{
    std::ifstream list(NIMBRAL_CLASSIC_EXPORTS);
    Names names;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && std::isalpha(static_cast<unsigned char>(line[0])))
            names.push_back(line);
    }
    return names;
}

// Whether `text` names `function` as a word of its own: glutInit is not named
// by a box about glutInitWindowSize.
bool namesFunction(const std::string& text, const std::string& function)
{
    for (std::size_t at = text.find(function); at != std::string::npos; at = text.find(function, at + 1)) {
        const std::size_t end = at + function.size();
        const auto partOfName = [&](std::size_t i) {
            return std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_';
        };
        if ((at == 0 || !partOfName(at - 1)) && (end == text.size() || !partOfName(end)))
            return true;
    }
    return false;
}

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
        {"32-bit library", libraryImage(glut, k32BitLibrary), std::nullopt},
        {"64-bit program", libraryImage(glut, {kMachineX64, kFormatPe32Plus, false}), std::nullopt},
        // The machine and the format decide apart: a 64-bit format for another
        // machine, and x64 in the 32-bit format, are each refused.
        {"ARM64 library", libraryImage(glut, {kMachineArm64, kFormatPe32Plus, true}), std::nullopt},
        {"IA-64 library", libraryImage(glut, {kMachineIa64, kFormatPe32Plus, true}), std::nullopt},
        {"x86 library marked PE32+", libraryImage(glut, {kMachineX86, kFormatPe32Plus, true}), std::nullopt},
        {"machine 0x8660, a bit from x64", libraryImage(glut, {0x8660, kFormatPe32Plus, true}), std::nullopt},
        {"x64 library marked PE32", libraryImage(glut, {kMachineX64, kFormatPe32, true}), std::nullopt},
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

TEST(GlutLibraryCheck, ChecksEveryNameOfTheClassicListInItsOrder)
{
    const Names list = classicExportsList();
    ASSERT_FALSE(list.empty()) << NIMBRAL_CLASSIC_EXPORTS;
    EXPECT_EQ(Names(std::begin(kGlutEntryPoints), std::end(kGlutEntryPoints)), list);
}

// One entry point missing at a time, the first to the last: the check of the
// file as data answers with its name, and the check of the loaded library
// shows a box that names it, then ends the process.
TEST(GlutLibraryCheck, EachEntryPointMissingAloneIsNamedByTheFileCheckAndTheLoadCheck)
{
    const std::string folder = "C:\\windows\\system32";
    const std::string path = folder + "\\glut32.dll";
    const auto loadCheckBox = [&](const std::set<std::string>& lacking) -> std::optional<std::string> {
        resetFakeSystem(folder);
        fakeSystem.files[path] = std::nullopt;
        fakeSystem.functionsLacking = lacking;
        requireGlutLibrary();
        const std::vector<Operation>& done = fakeSystem.operations;
        if (done.empty() || done.back().name != "endProcess")
            return std::nullopt;
        EXPECT_GE(done.size(), 2u);
        EXPECT_EQ(done[done.size() - 2].name, "showErrorBox");
        return done[done.size() - 2].arguments.at(1);
    };
    const auto fileCheck = [&](const std::string& image) {
        resetFakeSystem(folder);
        fakeSystem.files[path] = std::nullopt;
        fakeSystem.contents[path] = image;
        return checkGlutLibraryFile(path);
    };

    EXPECT_EQ(fileCheck(glutLibraryImage()).fault, LibraryFault::kNone) << "the control: nothing missing";
    EXPECT_EQ(loadCheckBox({}), std::nullopt) << "the control: nothing missing";
    for (const std::string& function : classicExportsList()) {
        SCOPED_TRACE(function);
        const LibraryCheck file = fileCheck(glutLibraryImageWithout(function));
        EXPECT_EQ(file.fault, LibraryFault::kLacksFunction);
        EXPECT_EQ(file.missingFunction, function);
        const std::optional<std::string> box = loadCheckBox({function});
        ASSERT_TRUE(box.has_value()) << "the load check let it pass";
        EXPECT_TRUE(namesFunction(*box, function)) << *box;
    }
}

}  // namespace
