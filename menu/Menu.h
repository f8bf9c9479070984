#pragma once

namespace kal {

class Game;

// The splash "loading", shown only when the start-up switch asks for the menu path.
class Splash {
public:
    explicit Splash(Game& game) : game_(game) {}
    void registerScene();

private:
    Game& game_;
};

// The main menu "menu".
class Menu {
public:
    explicit Menu(Game& game) : game_(game) {}
    void registerScene();

private:
    Game& game_;
};

}  // namespace kal
