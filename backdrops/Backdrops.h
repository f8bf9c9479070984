#pragma once
#include <string>

namespace kal {

class Game;

// The animated default backdrop "s1".
class Backdrop {
public:
    explicit Backdrop(Game& game) : game_(game) {}
    void registerScene(const std::string& name);

private:
    Game& game_;
};

// A theme backdrop of still images ("s2" to "s4").
class StillBackdrop {
public:
    StillBackdrop(Game& game, int number) : game_(game), number_(number) {}
    void registerScene();

private:
    Game& game_;
    int number_;
};

}  // namespace kal
