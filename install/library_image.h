// What a library file says of itself, read as data, never by loading it: a
// library's code must not run in an installer that may hold the
// administrator's rights.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The names in the export table of a 64-bit Windows library (a PE32+ file for
// x86-64 marked as a DLL), in the file's order; none for any other file: a
// text, a program, a 32-bit library, a file cut short or whose tables point
// outside it.
std::optional<std::vector<std::string>> exportedNamesOf64BitLibrary(const std::string& image);
