/*
 * Compares two RGB images byte by byte and reports how many pixels differ, by how much at most,
 * and how large the biggest connected patch of them is. compareImages marks the differing pixels
 * first, then has takeCluster consume the marks group by group.
 */
#include "tests/support/image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Size of the 8-connected group of marked pixels around `start`; unmarks them.
int takeCluster(std::vector<char>& marked, int width, int height, int start)
{
    // A pixel is unmarked as it is pushed, not when popped, so neighbours cannot push it twice and
    // inflate the size.
    std::vector<int> pending = {start};
    marked[start] = 0;
    int size = 0;
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        ++size;
        const int x = index % width;
        const int y = index / width;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                // Without the column test a group would wrap round the edge: at width 10, index 10
                // has x = 0, and its left neighbour would come out as 9, the end of the row
                // before.
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const int neighbour = ny * width + nx;
                if (marked[neighbour]) {
                    marked[neighbour] = 0;
                    pending.push_back(neighbour);
                }
            }
        }
    }
    return size;
}

}  // namespace

ImageDifference compareImages(const std::vector<GLubyte>& expected, const std::vector<GLubyte>& actual,
                              int width, int height)
{
    ImageDifference difference{0, 0, 0};
    std::vector<char> marked(static_cast<size_t>(width) * height, 0);
    for (size_t pixel = 0; pixel < marked.size(); ++pixel) {
        int delta = 0;
        // The largest channel difference stands for the pixel: (10, 20, 30) against (12, 20, 25)
        // gives 5.
        for (int c = 0; c < 3; ++c)
            delta = std::max(delta, std::abs(expected[pixel * 3 + c] - actual[pixel * 3 + c]));
        if (delta > 0) {
            marked[pixel] = 1;
            ++difference.differingPixels;
            difference.largestChannelDelta = std::max(difference.largestChannelDelta, delta);
        }
    }
    for (size_t pixel = 0; pixel < marked.size(); ++pixel) {
        if (marked[pixel])
            difference.largestCluster = std::max(difference.largestCluster,
                                                 takeCluster(marked, width, height, static_cast<int>(pixel)));
    }
    return difference;
}

int litPixels(const std::vector<GLubyte>& image)
{
    int count = 0;
    for (size_t i = 0; i < image.size(); i += 3)
        count += image[i] + image[i + 1] + image[i + 2] > 0 ? 1 : 0;
    return count;
}
