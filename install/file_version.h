// A program's version as its version resource carries it: four numbers, most
// significant first.
#pragma once

#include <array>
#include <string>

struct FileVersion {
    std::array<unsigned, 4> parts{};  // major, minor, patch, build
};

// Whether `installed` is an older version than `running`, part by part.
bool isOlderVersion(const FileVersion& installed, const FileVersion& running);

// The version as the boxes show it, in the style of "Nimbral ScreenSaver 1.0":
// major and minor always, the patch and build parts only where they are not 0
// ("1.0", "1.0.2", "1.0.0.7").
std::string versionText(const FileVersion& version);
