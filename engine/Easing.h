#pragma once
#include <string_view>

namespace kal {

enum class Easing { Linear, InQuad, OutQuad, OutExpo, OutElastic, OutBounce };

// Progress p in [0, 1] mapped to the eased fraction; every curve gives 0 at 0 and 1 at 1.
float ease(Easing e, float p);
std::string_view easingName(Easing e);

}  // namespace kal
