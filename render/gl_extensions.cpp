/*
 * Tests what a GL context promises by searching its extension string for whole words and comparing
 * its version numbers.
 */
#include "render/gl_extensions.h"

#include <cstdio>
#include <cstring>

bool hasExtension(const char* extensions, const char* name)
{
    if (extensions == nullptr || name == nullptr || name[0] == '\0')
        return false;
    const std::size_t length = std::strlen(name);
    // A hit inside a longer name only moves the search one character on, so GLX_EXT_swap_control
    // is still found after GLX_EXT_swap_control_tear.
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool glVersionAtLeast(const char* version, int major, int minor)
{
    int hasMajor = 0, hasMinor = 0;
    // Both numbers must parse from the start: "4.6.0 text" gives 4 and 6, while other leading text
    // gives false.
    if (version == nullptr || std::sscanf(version, "%d.%d", &hasMajor, &hasMinor) != 2)
        return false;
    return hasMajor > major || (hasMajor == major && hasMinor >= minor);
}

const char* blendColourFunctionName(const char* version, const char* extensions)
{
    if (glVersionAtLeast(version, 1, 4) || hasExtension(extensions, "GL_ARB_imaging"))
        return "glBlendColor";
    if (hasExtension(extensions, "GL_EXT_blend_color"))
        return "glBlendColorEXT";
    return nullptr;
}
