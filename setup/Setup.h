#pragma once
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayFwd.h"
#include "engine/text/BitmapText.h"
#include "game/PartyState.h"
#include "game/InfoPage.h"
#include "setup/Keyboard.h"
#include "setup/LanguagePage.h"
#include "setup/Overlay.h"
#include "setup/OwnPrompts.h"
#include "setup/PartyMemory.h"
#include "setup/PartySettings.h"
#include "setup/PlayerCircle.h"
#include "setup/Roster.h"
#include "setup/ThemePage.h"

namespace kal {

class Game;
struct Command;

// The setup module: loading it builds the persistent overlay, whose root lies on the
// stage above every scene, and fills the party state.
class Setup {
public:
    explicit Setup(Game& game)
        : overlay(game), circle(game), settings(game), themePage(game), roster(game), keyboard(game), help(game), about(game), memory(game), languagePage(game), own(game), game_(game) {}
    void registerScene();
    // Runs once, on the first change to "s0".
    void load();
    bool loaded() const { return loaded_; }
    void dumpInto(nlohmann::json& state) const;

    // What another module lays into the table's layers as the overlay is made, in its
    // place in the stacking: under the table's bars and sound switch, and over them.
    std::function<void()> buildUnderTableFrame, buildOverTableFrame;

    // The module's own names for what its helpers do.
    void wtouch(int id) { overlay.wtouch(id); }
    void pnppupdd() { circle.pnppupdd(); }
    void labupdd() { settings.labupdd(); }

    PartyState party;
    Overlay overlay;
    PlayerCircle circle;
    PartySettings settings;
    ThemePage themePage;
    Roster roster;
    Keyboard keyboard;
    // "Help" of the in-game panel, and "More Games", which tells about the game.
    InfoPage help, about;
    PartyMemory memory;
    LanguagePage languagePage;
    // The group's own truths and dares, and their page.
    OwnPrompts own;

    // The overlay root and its layers, bottom to top.
    std::shared_ptr<Group> sGroup, bcovGroup, naGroup, icGroup, shudGroup, gameGroup, setbGroup, nbmGroup,
        keyGroup, nbGroup;
    // The table's layers inside gameGroup, bottom to top.
    std::shared_ptr<Group> rGroup, botGroup, b1Group, b1tp2Group, b1tp3Group;
    std::shared_ptr<Image> cov1, cov2, cov3, cov4, icby, covnb, covnbm;
    std::shared_ptr<BitmapText> title, stitr, stit4;

private:
    void buildLayers();
    void buildTableFrame();
    void buildTitleAndCovers();
    void buildPageHeader(int page, const char* key);
    void buildButtons();
    std::string caption(const Command& c) const;
    Game& game_;
    bool loaded_ = false;
};

}  // namespace kal
