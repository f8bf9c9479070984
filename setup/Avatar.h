#pragma once
#include "engine/Display.h"

namespace kal {

// An avatar on the circle: remembers its player index and whether a press on it is
// under way.
class Avatar : public Image {
public:
    using Image::Image;
    int i = 0;
    bool active = false;
    int pressTouch = -1;  // the finger pressing it while active
};

}  // namespace kal
