#pragma once

namespace kal {

class Game;

// The game's own name keyboard, in its layer below the screen until opened.
class Keyboard {
public:
    explicit Keyboard(Game& game) : game_(game) {}
    void build() {}

private:
    [[maybe_unused]] Game& game_;
};

}  // namespace kal
