/*
 * Builds a small PE library as bytes in a string. The headers go into a zero-filled block of 0x200
 * bytes, the export section grows in a second string, and the two are joined last. Addresses in
 * the tables are load addresses, 0x1000 plus the place in the section, so a reader must map them
 * back through the section table. The glut variants filter kGlutEntryPoints and hand the names to
 * the same builder.
 */
#include "tests/install/library_images.h"

#include "install/glut_entry_points.h"

namespace {

// Where the parts lie: the headers at the start, then one section at file
// offset 0x200, loaded at 0x1000, holding the export directory, the table of
// name addresses and the names.
constexpr std::size_t kPeHeader = 0x40;
constexpr std::size_t kOptionalHeaderSize = 240;
constexpr std::size_t kSectionTable = kPeHeader + 4 + 20 + kOptionalHeaderSize;
constexpr std::uint32_t kSectionFileOffset = 0x200;
constexpr std::uint32_t kSectionAddress = 0x1000;
constexpr std::uint32_t kExportDirectorySize = 40;

// Lowest byte first: 0x8664 with size 2 becomes 64 86. `size` must not exceed 4, as a 32-bit value
// cannot be shifted further.
void put(std::string& image, std::size_t offset, std::uint32_t value, std::size_t size)
{
    if (image.size() < offset + size)
        image.resize(offset + size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        image[offset + i] = static_cast<char>(value >> (8 * i) & 0xff);
}

}  // namespace

std::string libraryImage(const std::vector<std::string>& exports, LibraryImageShape shape)
{
    std::string image(kSectionFileOffset, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    put(image, 0x3c, kPeHeader, 4);
    // The explicit length keeps the two zero bytes; without them the replacement would shorten the
    // image and shift what follows.
    image.replace(kPeHeader, 4, std::string("PE\0\0", 4));
    const std::size_t coff = kPeHeader + 4;
    put(image, coff, shape.machine, 2);
    put(image, coff + 2, 1, 2);  // one section
    put(image, coff + 16, kOptionalHeaderSize, 2);
    put(image, coff + 18, shape.markedAsDll ? 0x2022 : 0x0022, 2);
    const std::size_t optional = coff + 20;
    put(image, optional, shape.format, 2);
    put(image, optional + 108, 16, 4);  // data directories
    put(image, optional + 112, kSectionAddress, 4);

    // The section: the export directory, the name addresses, the names.
    std::string section(kExportDirectorySize + 4 * exports.size(), '\0');
    put(section, 24, static_cast<std::uint32_t>(exports.size()), 4);
    put(section, 32, kSectionAddress + kExportDirectorySize, 4);
    for (std::size_t i = 0; i < exports.size(); ++i) {
        // The name's address is taken before it is appended: with two exports the names start at
        // 40 + 8 = 48, so the first is at 0x1030.
        put(section, kExportDirectorySize + 4 * i,
            kSectionAddress + static_cast<std::uint32_t>(section.size()), 4);
        section += exports[i];
        section += '\0';
    }
    // The sizes wait until here because each name has lengthened the section.
    put(image, optional + 116, static_cast<std::uint32_t>(section.size()), 4);
    put(image, kSectionTable + 8, static_cast<std::uint32_t>(section.size()), 4);
    put(image, kSectionTable + 12, kSectionAddress, 4);
    put(image, kSectionTable + 16, static_cast<std::uint32_t>(section.size()), 4);
    put(image, kSectionTable + 20, kSectionFileOffset, 4);
    // The headers end below 0x200, so the section lands exactly at kSectionFileOffset.
    return image + section;
}

std::string glutLibraryImage()
{
    return glutLibraryImageWithout("");
}

std::string glutLibraryImageWithout(const std::string& function)
{
    std::vector<std::string> exports;
    for (const char* name : kGlutEntryPoints) {
        // Compares the text, not the pointers, since `function` is a std::string.
        if (name != function)
            exports.emplace_back(name);
    }
    return libraryImage(exports);
}
