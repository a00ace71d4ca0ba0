// Windows library files as the installer reads them, made in memory: a PE32+
// header and an export table naming the given functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint16_t kMachineX64 = 0x8664;
constexpr std::uint16_t kMachineX86 = 0x14c;

struct LibraryImageShape {
    std::uint16_t machine = kMachineX64;
    bool markedAsDll = true;
};

std::string libraryImage(const std::vector<std::string>& exports, LibraryImageShape shape = {});

// A 64-bit glut32.dll with every entry point Nimbral may call.
std::string glutLibraryImage();

// The same without `function`.
std::string glutLibraryImageWithout(const std::string& function);
