// The covers planned for the monitors beside the screen saver's window, as
// monitors come, go, move and the primary changes while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cover_plan.h"

namespace {

ScreenRect at(int left, int top, int width = 1280, int height = 1024)
{
    return {left, top, left + width, top + height};
}

struct CoverCase {
    std::string name;
    std::vector<ScreenRect> monitors;
    ScreenRect cloud;
    std::vector<ScreenRect> present;
    std::vector<ScreenRect> make;
    std::vector<std::size_t> keep;
    std::vector<std::size_t> remove;
};

// The cloud's window stays on the primary where it was made, at (0, 0).
const ScreenRect cloud = at(0, 0);

const CoverCase coverCases[] = {
    {"one monitor: nothing to cover", {at(0, 0)}, cloud, {}, {}, {}, {}},
    {"at start, one monitor beside the primary", {at(0, 0), at(1280, 0)}, cloud, {}, {at(1280, 0)}, {}, {}},
    {"nothing changed: every cover stays",
     {at(0, 0), at(1280, 0), at(-1280, 0)},
     cloud,
     {at(1280, 0), at(-1280, 0)},
     {},
     {0, 1},
     {}},
    {"a monitor added",
     {at(0, 0), at(1280, 0), at(0, 1024, 1920, 1080)},
     cloud,
     {at(1280, 0)},
     {at(0, 1024, 1920, 1080)},
     {0},
     {}},
    {"a monitor removed", {at(0, 0), at(-1280, 0)}, cloud, {at(1280, 0), at(-1280, 0)}, {}, {1}, {0}},
    {"the last other monitor removed", {at(0, 0)}, cloud, {at(1280, 0)}, {}, {}, {0}},
    {"a monitor moved", {at(0, 0), at(1280, 200)}, cloud, {at(1280, 0)}, {at(1280, 200)}, {}, {0}},
    {"a monitor resized in place",
     {at(0, 0), at(1280, 0, 1920, 1080)},
     cloud,
     {at(1280, 0)},
     {at(1280, 0, 1920, 1080)},
     {},
     {0}},
    // The right-hand monitor became the primary: it now lies at (0, 0) under the
    // cloud, and the old primary left of it.
    {"the primary changed", {at(0, 0), at(-1280, 0)}, cloud, {at(1280, 0)}, {at(-1280, 0)}, {}, {0}},
    // Wine lists an X screen split in two as both halves and the whole.
    {"a monitor that spans the cloud's is left to it",
     {at(0, 0, 2560, 1024), at(0, 0), at(1280, 0)},
     cloud,
     {},
     {at(1280, 0)},
     {},
     {}},
    {"a monitor partly under the cloud is left to it", {at(0, 0), at(1000, 0)}, cloud, {}, {}, {}, {}},
    {"a monitor listed twice gets one cover",
     {at(0, 0), at(1280, 0), at(1280, 0)},
     cloud,
     {},
     {at(1280, 0)},
     {},
     {}},
    {"a second cover in one place goes",
     {at(0, 0), at(1280, 0)},
     cloud,
     {at(1280, 0), at(1280, 0)},
     {},
     {0},
     {1}},
    {"a monitor of no size gets none", {at(0, 0), at(1280, 0, 0, 1024)}, cloud, {}, {}, {}, {}},
};

TEST(CoverPlan, FollowsTheMonitors)
{
    for (const CoverCase& example : coverCases) {
        SCOPED_TRACE(example.name);
        const CoverPlan plan = planCovers(example.monitors, example.cloud, example.present);
        EXPECT_EQ(plan.make, example.make);
        EXPECT_EQ(plan.keep, example.keep);
        EXPECT_EQ(plan.remove, example.remove);
    }
}

}  // namespace
