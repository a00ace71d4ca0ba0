// The PE format's headers and export directory, as far as the names of the
// exports. Every offset is checked against the file's end before it is read.
#include "install/library_image.h"

#include <cstdint>

namespace {

constexpr std::uint16_t kMachineX64 = 0x8664;
constexpr std::uint16_t kImageIsDll = 0x2000;
constexpr std::uint16_t kPe32PlusMagic = 0x20b;
constexpr std::size_t kPeOffsetField = 0x3c;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
// Within a PE32+ optional header.
constexpr std::size_t kDirectoryCountField = 108;
constexpr std::size_t kFirstDirectory = 112;
// Within the export directory.
constexpr std::size_t kNameCountField = 24;
constexpr std::size_t kNameTableField = 32;
// More names than any library exports: a table claiming them is damaged.
constexpr std::uint32_t kMostNames = 65536;

struct Image {
    const std::string& bytes;

    bool holds(std::size_t offset, std::size_t size) const
    {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    }

    std::optional<std::uint32_t> read(std::size_t offset, std::size_t size) const
    {
        if (!holds(offset, size))
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = size; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    }
};

struct Section {
    std::uint32_t address;
    std::uint32_t size;
    std::uint32_t fileOffset;
};

// Where in the file the address of the loaded image lies, by the section
// that holds it; none outside every section's data.
std::optional<std::size_t> fileOffsetOf(const std::vector<Section>& sections, std::uint32_t address)
{
    for (const Section& section : sections) {
        if (address >= section.address && address - section.address < section.size)
            return std::size_t{section.fileOffset} + (address - section.address);
    }
    return std::nullopt;
}

std::optional<std::vector<Section>> sectionsOf(const Image& image, std::size_t coffHeader)
{
    const auto count = image.read(coffHeader + 2, 2);
    const auto optionalSize = image.read(coffHeader + 16, 2);
    if (!count || !optionalSize)
        return std::nullopt;
    const std::size_t table = coffHeader + kCoffHeaderSize + *optionalSize;
    std::vector<Section> sections;
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t header = table + i * kSectionHeaderSize;
        const auto size = image.read(header + 16, 4);
        const auto address = image.read(header + 12, 4);
        const auto offset = image.read(header + 20, 4);
        if (!size || !address || !offset)
            return std::nullopt;
        sections.push_back({*address, *size, *offset});
    }
    return sections;
}

std::optional<std::string> nameAt(const Image& image, std::size_t offset)
{
    if (!image.holds(offset, 1))
        return std::nullopt;
    const std::size_t end = image.bytes.find('\0', offset);
    if (end == std::string::npos)
        return std::nullopt;
    return image.bytes.substr(offset, end - offset);
}

// The offset of the COFF header of a 64-bit DLL, or none.
std::optional<std::size_t> coffHeaderOf64BitLibrary(const Image& image)
{
    if (image.bytes.compare(0, 2, "MZ") != 0)
        return std::nullopt;
    const auto peOffset = image.read(kPeOffsetField, 4);
    if (!peOffset || !image.holds(*peOffset, 4) ||
        image.bytes.compare(*peOffset, 4, std::string("PE\0\0", 4)) != 0)
        return std::nullopt;
    const std::size_t coffHeader = std::size_t{*peOffset} + 4;
    const auto machine = image.read(coffHeader, 2);
    const auto characteristics = image.read(coffHeader + 18, 2);
    const auto magic = image.read(coffHeader + kCoffHeaderSize, 2);
    if (machine != kMachineX64 || !characteristics || (*characteristics & kImageIsDll) == 0 ||
        magic != kPe32PlusMagic)
        return std::nullopt;
    return coffHeader;
}

}  // namespace

std::optional<std::vector<std::string>> exportedNamesOf64BitLibrary(const std::string& bytes)
{
    const Image image{bytes};
    const auto coffHeader = coffHeaderOf64BitLibrary(image);
    if (!coffHeader)
        return std::nullopt;
    const std::size_t optionalHeader = *coffHeader + kCoffHeaderSize;
    const auto directoryCount = image.read(optionalHeader + kDirectoryCountField, 4);
    const auto exportAddress = image.read(optionalHeader + kFirstDirectory, 4);
    const auto sections = sectionsOf(image, *coffHeader);
    if (!directoryCount || !exportAddress || !sections)
        return std::nullopt;
    // A library that exports nothing has no export directory.
    if (*directoryCount == 0 || *exportAddress == 0)
        return std::vector<std::string>{};
    const auto directory = fileOffsetOf(*sections, *exportAddress);
    if (!directory)
        return std::nullopt;
    const auto nameCount = image.read(*directory + kNameCountField, 4);
    const auto nameTableAddress = image.read(*directory + kNameTableField, 4);
    if (!nameCount || !nameTableAddress || *nameCount > kMostNames)
        return std::nullopt;
    std::vector<std::string> names;
    if (*nameCount == 0)
        return names;
    const auto nameTable = fileOffsetOf(*sections, *nameTableAddress);
    if (!nameTable)
        return std::nullopt;
    for (std::size_t i = 0; i < *nameCount; ++i) {
        const auto nameAddress = image.read(*nameTable + 4 * i, 4);
        const auto offset = nameAddress ? fileOffsetOf(*sections, *nameAddress) : std::nullopt;
        const auto name = offset ? nameAt(image, *offset) : std::nullopt;
        if (!name)
            return std::nullopt;
        names.push_back(*name);
    }
    return names;
}
