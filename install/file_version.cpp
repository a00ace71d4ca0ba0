#include "install/file_version.h"

bool isOlderVersion(const FileVersion& installed, const FileVersion& running)
{
    return installed.parts < running.parts;
}

std::string versionText(const FileVersion& version)
{
    const auto& parts = version.parts;
    // {1, 2, 0, 0} shows three parts and gives "1.2.0".
    const std::size_t shown = parts[3] != 0 ? 4 : 3;
    std::string text = std::to_string(parts[0]);
    for (std::size_t i = 1; i < shown; ++i)
        text += "." + std::to_string(parts[i]);
    return text;
}
