#pragma once
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "app/PartyState.h"
#include "engine/Display.h"
#include "engine/text/BitmapText.h"
#include "setup/Overlay.h"
#include "setup/PlayerCircle.h"

namespace kal {

class Game;

// The setup module: loading it builds the persistent overlay, whose root lies on the
// stage above every scene, and fills the party state.
class Setup {
public:
    explicit Setup(Game& game) : overlay(game), circle(game), game_(game) {}
    void registerScene();
    // Runs once, on the first change to "s0".
    void load();
    bool loaded() const { return loaded_; }
    void dumpInto(nlohmann::json& state) const;

    // The module's own names for what its helpers do.
    void wtouch(int id) { overlay.wtouch(id); }
    void pnppupdd() { circle.pnppupdd(); }
    // Rewrites the player-count label; the label comes with the party settings page.
    void labupdd() {}
    // A completed tap on avatar i while avatars are armed.
    void avatarTapped(int i);
    // "OK" of the first-visit hint: the hint goes for good and the page comes alive.
    void dismissFirstVisitHint();
    // Back from the player edit page: the circle, the veil and the edited avatar return.
    void endPlayerEdit();

    PartyState party;
    Overlay overlay;
    PlayerCircle circle;

    // The overlay root and its layers, bottom to top.
    std::shared_ptr<Group> sGroup, bcovGroup, naGroup, icGroup, shudGroup, gameGroup, setbGroup, nbmGroup,
        keyGroup, nbGroup;
    // The table's layers inside gameGroup, bottom to top.
    std::shared_ptr<Group> rGroup, botGroup, b1Group, b1tp2Group, b1tp3Group;
    std::shared_ptr<Image> cov1, cov2, cov3, cov4, icby, covnb, covnbm;
    std::shared_ptr<BitmapText> title, stitr, stit4;
    // The player being edited, and where its avatar stood on the circle.
    std::optional<int> pednow;
    float poldx = 0, poldy = 0;

private:
    void buildLayers();
    void buildTableFrame();
    void buildTitleAndCovers();
    void buildPageHeader(int page, const char* text);
    void buildButtons();
    void buildFirstVisitHint();
    Game& game_;
    bool loaded_ = false;
};

}  // namespace kal
