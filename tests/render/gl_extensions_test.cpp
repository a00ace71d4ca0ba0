// GL's version string as drivers write it.
#include <gtest/gtest.h>

#include "render/gl_extensions.h"

TEST(GlVersion, ComparesMajorThenMinor)
{
    // Numbers are compared as integers, part by part: "1.10" has minor version 10 and passes,
    // though as a decimal it would be below 1.2. A string without both parts, such as "3", counts
    // as too old, and so does a null one.
    struct Case {
        const char* version;
        bool atLeast1_2;
    } cases[] = {
        {"1.1", false},
        {"1.2", true},
        {"1.10", true},
        {"1.1.0 Microsoft", false},
        {"2.1 Mesa 22.3.6", true},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", true},
        {"0.9", false},
        {"", false},
        {"OpenGL", false},
        {"3", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glVersionAtLeast(c.version, 1, 2), c.atLeast1_2) << (c.version ? c.version : "no string");
}

TEST(BlendColour, PromisedByVersionImagingOrExtension)
{
    // Extension names must match as whole words, so GL_EXT_blend_color_not promises nothing.
    // Version 1.4 or GL_ARB_imaging gives the plain name, which wins over the EXT one when both
    // are on offer. A null name means that no function is promised.
    struct Case {
        const char* version;
        const char* extensions;
        const char* name;
    } cases[] = {
        {"1.1.0 Microsoft", "GL_WIN_swap_hint GL_EXT_bgra", nullptr},
        {"1.3", "GL_EXT_blend_color_not GL_ARB_imaging_x", nullptr},
        {"1.1", "GL_EXT_bgra GL_ARB_imaging", "glBlendColor"},
        {"1.3", "GL_EXT_blend_color", "glBlendColorEXT"},
        {"1.4", "", "glBlendColor"},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "GL_EXT_blend_color", "glBlendColor"},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "no string");
        const char* name = blendColourFunctionName(c.version, c.extensions);
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr);
        else
            EXPECT_STREQ(name, c.name);
    }
}
