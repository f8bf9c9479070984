#pragma once
#include "engine/ImageButton.h"

namespace kal {

// A key of the name keyboard; `i` says which (1 to 40).
class Key : public ImageButton {
public:
    using ImageButton::ImageButton;
    int i = 0;
};

}  // namespace kal
