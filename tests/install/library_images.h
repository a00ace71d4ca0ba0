// Windows library files as the installer reads them, made in memory: PE
// headers and an export table naming the given functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The machines a Windows library may be built for, as its COFF header names them.
constexpr std::uint16_t kMachineX64 = 0x8664;
constexpr std::uint16_t kMachineX86 = 0x14c;
constexpr std::uint16_t kMachineArm64 = 0xaa64;
constexpr std::uint16_t kMachineIa64 = 0x200;
// The optional header's magic: its format, 32-bit (PE32) or 64-bit (PE32+).
constexpr std::uint16_t kFormatPe32 = 0x10b;
constexpr std::uint16_t kFormatPe32Plus = 0x20b;

// The machine and the format are set apart, as a damaged or foreign file may
// pair them; the headers are laid out as PE32+ whatever the format says.
struct LibraryImageShape {
    std::uint16_t machine = kMachineX64;
    std::uint16_t format = kFormatPe32Plus;
    bool markedAsDll = true;
};

// A 32-bit library, as the x86 toolchains make it.
constexpr LibraryImageShape k32BitLibrary{kMachineX86, kFormatPe32, true};

std::string libraryImage(const std::vector<std::string>& exports, LibraryImageShape shape = {});

// A 64-bit glut32.dll with every entry point Nimbral may call.
std::string glutLibraryImage();

// The same without `function`.
std::string glutLibraryImageWithout(const std::string& function);
