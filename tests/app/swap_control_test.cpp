#include <gtest/gtest.h>

#include "app/swap_control.h"

TEST(SwapControl, PicksThePreferredExtensionByWholeName)
{
    const struct {
        const char* extensions;
        SwapControl expected;
    } cases[] = {
        {"", SwapControl::none},
        {nullptr, SwapControl::none},
        {"GLX_ARB_multisample GLX_OML_swap_method", SwapControl::none},
        {"GLX_EXT_swap_control_tear", SwapControl::none},  // a longer name is another extension
        {"GLX_XGLX_EXT_swap_control", SwapControl::none},
        {"GLX_SGI_swap_control GLX_MESA_swap_control", SwapControl::mesa},
        {"GLX_SGI_swap_control", SwapControl::sgi},
        {"GLX_EXT_swap_control_tear GLX_SGI_swap_control GLX_EXT_swap_control", SwapControl::ext},
        {"GLX_MESA_swap_control GLX_EXT_swap_control ", SwapControl::ext},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extensions != nullptr ? c.extensions : "(null)");
        EXPECT_EQ(glxSwapControlFor(c.extensions), c.expected);
    }
}
