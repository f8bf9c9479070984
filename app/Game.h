#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "backdrops/Backdrops.h"
#include "engine/text/TextFacility.h"
#include "engine/ui/Toolkit.h"
#include "menu/Menu.h"
#include "setup/Setup.h"
#include "table/Table.h"

namespace kal {

class Engine;

// The value shipped in the entry point: 1 opens through the splash and main menu,
// anything else goes straight to the setup overlay.
constexpr int kStartSwitch = 2;

// The root of the game: owns every module, which reach each other through it.
class Game {
public:
    explicit Game(Engine& engine);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Start-up: registers the scenes and goes to the first one.
    void start(int startSwitch = kStartSwitch);
    // Every module variable a dump shows, under its own name.
    nlohmann::json state() const;
    // The whole dump: engine, display tree and state.
    nlohmann::json dump() const;

    Engine& engine;
    // The platform's text and widget facilities, reachable from every module.
    TextFacility text;
    ui::Toolkit ui;

    Setup s0;
    Backdrop s1;
    StillBackdrop s2, s3, s4;
    Table b1;
    Splash loading;
    Menu menu;

    static constexpr float ax = 160, ay = 240;
};

}  // namespace kal
