/*
 * Filters the monitors into a list of distinct wanted places, then matches the present covers
 * against it by exact rectangle. Wanted places that no present cover took become the new ones.
 * Only a plan is returned; no window is touched here.
 */
#include "app/cover_plan.h"

#include <algorithm>

namespace {

bool overlaps(const ScreenRect& one, const ScreenRect& other)
{
    // Strict comparisons let neighbours touch: spans 0 to 1920 and 1920 to 3840 share no pixel, as
    // 1920 < 1920 fails.
    return one.left < other.right && other.left < one.right && one.top < other.bottom &&
           other.top < one.bottom;
}

bool isEmpty(const ScreenRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

bool contains(const std::vector<ScreenRect>& rects, const ScreenRect& rect)
{
    return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

}  // namespace

bool operator==(const ScreenRect& one, const ScreenRect& other)
{
    return one.left == other.left && one.top == other.top && one.right == other.right &&
           one.bottom == other.bottom;
}

CoverPlan planCovers(const std::vector<ScreenRect>& monitors, const ScreenRect& cloudWindow,
                     const std::vector<ScreenRect>& presentCovers)
{
    std::vector<ScreenRect> wanted;
    for (const ScreenRect& monitor : monitors) {
        if (!isEmpty(monitor) && !overlaps(monitor, cloudWindow) && !contains(wanted, monitor))
            wanted.push_back(monitor);
    }
    CoverPlan plan;
    std::vector<ScreenRect> kept;
    for (std::size_t i = 0; i < presentCovers.size(); ++i) {
        // A second cover in one place is one too many.
        if (contains(wanted, presentCovers[i]) && !contains(kept, presentCovers[i])) {
            plan.keep.push_back(i);
            kept.push_back(presentCovers[i]);
        } else {
            // Indices ascend and count in the list as passed in, so erasing an earlier entry
            // shifts the later ones.
            plan.remove.push_back(i);
        }
    }
    for (const ScreenRect& monitor : wanted) {
        if (!contains(kept, monitor))
            plan.make.push_back(monitor);
    }
    return plan;
}
