// GL's version string as drivers write it.
#include <gtest/gtest.h>

#include "render/gl_extensions.h"

TEST(GlVersion, ComparesMajorThenMinor)
{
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
