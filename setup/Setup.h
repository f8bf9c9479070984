#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "app/PartyState.h"
#include "engine/Display.h"

namespace kal {

class Game;

// The setup module: loading it builds the persistent overlay, whose root lies on the
// stage above every scene, and fills the party state.
class Setup {
public:
    explicit Setup(Game& game) : game_(game) {}
    void registerScene();
    // Runs once, on the first change to "s0".
    void load();
    bool loaded() const { return loaded_; }
    void dumpInto(nlohmann::json& state) const;

    PartyState party;
    // The overlay root and its layers, bottom to top.
    std::shared_ptr<Group> sGroup, bcovGroup, naGroup, icGroup, shudGroup, gameGroup, setbGroup, nbmGroup,
        keyGroup, nbGroup;
    // The table's layers inside gameGroup, bottom to top.
    std::shared_ptr<Group> rGroup, botGroup, b1Group, b1tp2Group, b1tp3Group;

private:
    void buildLayers();
    Game& game_;
    bool loaded_ = false;
};

}  // namespace kal
