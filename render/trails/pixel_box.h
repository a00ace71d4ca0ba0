// What a frame's stages tell the trails they drew into.
#pragma once

#include <vector>

// Window pixels from left to right and bottom to top; right and top excluded.
struct PixelBox {
    int left, bottom, right, top;
};

// Where the stages that draw the scene drew in one frame, as each reports it;
// the frame hands it to the trails once they are done, so that no stage can
// leave a trail unfaded by forgetting to tell them.
struct DrawnArea {
    std::vector<PixelBox> boxes;
    bool wholeWindow = false;
};
