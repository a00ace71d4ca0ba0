// How GoogleTest prints the probe's answers in a failure: by name, not as the
// enum's bytes.
#pragma once

#include <ostream>

#include "render/trails/trail_types.h"

inline void PrintTo(BackBufferAfterSwap answer, std::ostream* out)
{
    switch (answer) {
    case BackBufferAfterSwap::kShownFrame:
        *out << "the frame just shown";
        return;
    case BackBufferAfterSwap::kFrameBefore:
        *out << "the frame before";
        return;
    case BackBufferAfterSwap::kLost:
        *out << "lost";
        return;
    }
    *out << "an unknown answer " << static_cast<int>(answer);
}
