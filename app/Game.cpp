/*
 * Builds the modules around one engine, registers their scenes before opening the first, and
 * gathers a JSON dump.
 */
#include "app/Game.h"

#include <nlohmann/json.hpp>

#include "engine/Dump.h"
#include "engine/Engine.h"

namespace kal {

// s0 and later members receive a Game still under construction: only members declared earlier are
// ready by then.
Game::Game(Engine& e)
    : engine(e), text(e), ui(e), s0(*this), s1(*this), s2(*this, 2), s3(*this, 3), s4(*this, 4), b1(*this), loading(*this),
      menu(*this) {}

void Game::start(int startSwitch) {
    // A desktop has no status bar to hide.
    ui.loadThemes();
    s0.registerScene();
    s1.registerScene("s1");
    s2.registerScene();
    s3.registerScene();
    s4.registerScene();
    b1.registerScene();
    loading.registerScene();
    menu.registerScene();
    engine.scenes().change(startSwitch == 1 ? "loading" : "s0", Transition::Fade, 0);
}

// Both modules write into one shared object, s0 first.
nlohmann::json Game::state() const {
    nlohmann::json st = nlohmann::json::object();
    s0.dumpInto(st);
    b1.dumpInto(st);
    return st;
}

nlohmann::json Game::dump() const {
    nlohmann::json j = dumpEngine(engine);
    j["state"] = state();
    return j;
}

}  // namespace kal
