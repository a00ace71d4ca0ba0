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

// The version as the boxes show it, in the form of the about box, the read-me
// and the release's name: major, minor and patch always, the build part only
// where it is not 0 ("1.0.0", "1.0.2", "1.0.0.7").
std::string versionText(const FileVersion& version);
