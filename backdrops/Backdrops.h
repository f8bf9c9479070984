#pragma once
#include <string>

#include "backdrops/AnimatedBackdrop.h"

namespace kal {

class Game;

// The scene that shows backdrop `number`: "s1" to "s5".
std::string backdropScene(int number);

// The default backdrop "s1": the animated party backdrop.
class Backdrop {
public:
    explicit Backdrop(Game& game) : game_(game), piece(game) {}
    void registerScene(const std::string& name);

private:
    Game& game_;

public:
    AnimatedBackdrop piece;
};

// A theme backdrop of still images ("s2" to "s5").
class StillBackdrop {
public:
    StillBackdrop(Game& game, int number) : game_(game), number_(number) {}
    void registerScene();
    void build(Group& view);

private:
    Game& game_;
    int number_;
};

}  // namespace kal
