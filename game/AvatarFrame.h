#pragma once

#include "engine/Photo.h"

namespace kal {

// The drawn avatars' dark outline and pale ring, which a photo made into an avatar wears
// too, so it sits among them as one of theirs.
inline constexpr AvatarRing kAvatarRing{{42, 15, 58}, {233, 231, 235}, 0.96, 0.93};

}  // namespace kal
