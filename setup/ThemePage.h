#pragma once

namespace kal {

class Game;

// Page 1: the theme bar that picks the backdrop under the overlay.
class ThemePage {
public:
    explicit ThemePage(Game& game) : game_(game) {}
    // Builds the theme bar into the strip.
    void build() {}

private:
    [[maybe_unused]] Game& game_;
};

}  // namespace kal
