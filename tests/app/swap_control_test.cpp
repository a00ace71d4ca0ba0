/*
 * Feeds a table of extension strings to glxSwapControlFor and compares each answer, covering null
 * and empty strings, near-miss names and several matches at once.
 */
#include <gtest/gtest.h>

#include "app/swap_control.h"

TEST(SwapControl, PicksThePreferredExtensionByWholeName)
{
    // The ranking is EXT, then MESA, then SGI. In each row with several matches the preferred name
    // stands last, so taking the first match would fail.
    const struct {
        const char* extensions;
        SwapControl expected;
    } cases[] = {
        {"", SwapControl::kNone},
        {nullptr, SwapControl::kNone},
        {"GLX_ARB_multisample GLX_OML_swap_method", SwapControl::kNone},
        {"GLX_EXT_swap_control_tear", SwapControl::kNone},  // a longer name is another extension
        {"GLX_XGLX_EXT_swap_control", SwapControl::kNone},
        {"GLX_SGI_swap_control GLX_MESA_swap_control", SwapControl::kMesa},
        {"GLX_SGI_swap_control", SwapControl::kSgi},
        {"GLX_EXT_swap_control_tear GLX_SGI_swap_control GLX_EXT_swap_control", SwapControl::kExt},
        {"GLX_MESA_swap_control GLX_EXT_swap_control ", SwapControl::kExt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extensions != nullptr ? c.extensions : "(null)");
        EXPECT_EQ(glxSwapControlFor(c.extensions), c.expected);
    }
}
