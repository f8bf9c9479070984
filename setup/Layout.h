#pragma once

#include "engine/Engine.h"

namespace kal {

// The overlay's pages lie side by side on one strip, a screen wide each: 0 the title,
// 1 the themes, 2 the party settings, 3 the players, 4 the player edit page.
constexpr float kPageWidth = Engine::kWidth;

// Where a point at `x` on `page` lies on the strip.
constexpr float pageX(int page, float x) { return kPageWidth * static_cast<float>(page - 1) + x; }
// The strip's x while `page` shows.
constexpr float stripX(int page) { return -pageX(page, 0); }

// Back and Next sit at the bottom corners of whichever page shows.
constexpr float kBackX = 53, kNextX = 267, kPageButtonY = 463;

}  // namespace kal
