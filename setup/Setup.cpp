#include "setup/Setup.h"

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/Engine.h"

namespace kal {

namespace {
std::shared_ptr<Group> layer(Group& parent, const char* name) {
    auto g = std::make_shared<Group>();
    g->name = name;
    parent.insert(g);
    return g;
}
}  // namespace

void Setup::registerScene() {
    SceneHandlers h;
    h.load = [this] { load(); };
    h.enter = [this](Group&) {
        game_.engine.scenes().change("s1", Transition::Fade, 1000);
        sGroup->alpha = 1;
    };
    game_.engine.scenes().add("s0", std::move(h));
}

void Setup::load() {
    if (loaded_) return;
    loaded_ = true;
    buildLayers();
    party.fillDefaultRoster(game_.engine.random());
}

void Setup::buildLayers() {
    Engine& e = game_.engine;
    sGroup = std::make_shared<Group>();
    sGroup->name = "sGroup";
    sGroup->alpha = 0;  // shown when "s0" is entered
    e.stage().insert(sGroup);

    bcovGroup = layer(*sGroup, "bcovGroup");
    naGroup = layer(*sGroup, "naGroup");
    naGroup->alpha = 0;
    icGroup = layer(*sGroup, "icGroup");
    icGroup->alpha = 0;
    shudGroup = layer(*sGroup, "shudGroup");
    shudGroup->x = 320;  // page 0 shows
    gameGroup = layer(*sGroup, "gameGroup");
    rGroup = layer(*gameGroup, "rGroup");
    rGroup->alpha = 0;
    botGroup = layer(*gameGroup, "botGroup");
    b1Group = layer(*gameGroup, "b1Group");
    b1tp2Group = layer(*gameGroup, "b1tp2Group");
    b1tp2Group->y = 150;
    b1tp3Group = layer(*gameGroup, "b1tp3Group");
    b1tp3Group->alpha = 0;
    setbGroup = layer(*sGroup, "setbGroup");
    setbGroup->alpha = 0;
    nbmGroup = layer(*sGroup, "nbmGroup");
    keyGroup = layer(*sGroup, "keyGroup");
    keyGroup->y = 260;
    nbGroup = layer(*sGroup, "nbGroup");
}

void Setup::dumpInto(nlohmann::json& state) const { party.dumpInto(state); }

}  // namespace kal
