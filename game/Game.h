#pragma once

#include "engine/text/TextFacility.h"
#include "engine/ui/Toolkit.h"

namespace kal {

class Engine;
class Setup;
class Backdrop;
class StillBackdrop;
class Table;
class Splash;
class Menu;

// The value shipped in the entry point: 1 opens through the splash and main menu,
// anything else goes straight to the setup overlay.
constexpr int kStartSwitch = 2;

// What every module sees of the game: the engine, the text and widget facilities and
// the other modules, under their own names. The modules themselves are owned by the
// composition in app/ (GameRoot), so this folder never depends on them; a module that
// reaches another includes that module's header.
class Game {
public:
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine;
    // The platform's text and widget facilities, reachable from every module.
    TextFacility text;
    ui::Toolkit ui;

    Setup& s0;
    Backdrop& s1;
    StillBackdrop &s2, &s3, &s4;
    Table& b1;
    Splash& loading;
    Menu& menu;

    static constexpr float ax = 160, ay = 240;

protected:
    struct Modules {
        Setup& s0;
        Backdrop& s1;
        StillBackdrop &s2, &s3, &s4;
        Table& b1;
        Splash& loading;
        Menu& menu;
    };
    // The modules need not be built yet: they are only bound here, and built after.
    Game(Engine& e, Modules m)
        : engine(e), text(e), ui(e), s0(m.s0), s1(m.s1), s2(m.s2), s3(m.s3), s4(m.s4), b1(m.b1), loading(m.loading),
          menu(m.menu) {}
    ~Game() = default;
};

}  // namespace kal
