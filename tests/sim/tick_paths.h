// Tests that run once per tick path. A path this processor lacks is reported as
// skipped, by name, never as passed.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/tick_fast.h"
#include "sim/tick_testing.h"

class TickPathTest : public testing::TestWithParam<TickPath> {
protected:
    void SetUp() override
    {
        if (!tickPathSupported(GetParam()))
            GTEST_SKIP() << tickPathName(GetParam()) << ": this processor lacks it";
    }
};

inline std::string tickPathParamName(const testing::TestParamInfo<TickPath>& info)
{
    return tickPathName(info.param);
}

// Names the path in gtest's messages instead of dumping its bytes.
inline void PrintTo(TickPath path, std::ostream* out)
{
    *out << tickPathName(path);
}
