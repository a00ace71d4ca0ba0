// Pixel-by-pixel comparison of two window images (rows bottom first, RGB).
#pragma once

#include <GL/gl.h>

#include <vector>

struct ImageDifference {
    int differingPixels;      // any channel differs
    int largestCluster;       // most differing pixels that touch one another
    int largestChannelDelta;  // over all pixels and channels
};

ImageDifference compareImages(const std::vector<GLubyte>& expected, const std::vector<GLubyte>& actual,
                              int width, int height);
int litPixels(const std::vector<GLubyte>& image);
