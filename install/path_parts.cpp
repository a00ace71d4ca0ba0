#include "install/path_parts.h"

#include <algorithm>
#include <cctype>

namespace {

std::string withoutCase(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

}  // namespace

std::string folderOf(const std::string& path)
{
    const std::size_t lastSeparator = path.rfind('\\');
    return lastSeparator == std::string::npos ? "" : path.substr(0, lastSeparator + 1);
}

std::string fileNameOf(const std::string& path)
{
    if (path.empty())
        return "Install.exe";
    return path.substr(folderOf(path).size());
}

bool sameFolder(const std::string& left, const std::string& right)
{
    return withoutCase(left) == withoutCase(right);
}
