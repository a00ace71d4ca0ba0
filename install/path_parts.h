// The parts of a Windows path that the installer's boxes and copies use.
#pragma once

#include <string>

// The folder of `path` with its trailing backslash; empty for a bare name.
std::string folderOf(const std::string& path);

// The file's name alone ("Install (1).exe", as a browser saves a second
// download); "Install.exe", the release's name, for an empty path.
std::string fileNameOf(const std::string& path);

// Whether two paths name the same folder, as Windows compares names: whatever
// the case of their letters.
bool sameFolder(const std::string& left, const std::string& right);
