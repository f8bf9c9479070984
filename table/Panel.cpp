#include "table/Panel.h"

#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/PageSpecs.h"
#include "game/Panels.h"
#include "setup/Commands.h"
#include "setup/Layout.h"
#include "setup/Setup.h"
#include "table/Table.h"

namespace kal {

void Panel::buildVeil() {
    Setup& s0 = game_.s0;
    cov5 = game_.engine.newImage("covw.png");
    cov5->name = "cov5";
    cov5->alpha = 0.3f;
    cov5->setPosition(Game::ax, Game::ay);
    s0.b1tp3Group->insert(cov5);
}

// Two empty labels mark the panel's top and bottom; the panel drawn around them lies
// right over the veil, under its buttons, whole and unwashed.
void Panel::buildFrame() {
    Setup& s0 = game_.s0;
    auto& ui = game_.ui;
    // As wide as "Remember this party" needs beside its switch.
    constexpr float width = 288;
    for (auto [name, top] : {std::pair{"panelTop", 56.f}, std::pair{"panelBottom", 398.f}}) {
        ui::LabelSpec l;
        l.name = name;
        l.x = (Engine::kWidth - width) / 2;
        l.y = top;
        l.width = width;
        l.height = 40;
        l.frameGroup = "mg31";
        ui.newLabel(*s0.b1tp3Group, l);
    }
    ui::ButtonSpec b = pageButtonSpec("languagePanel", game_.words.get("panel.language"), Game::ax, 256, 176, 18);
    b.onRelease = [this] { game_.s0.languagePage.open(); };
    ui.newButton(*s0.b1tp3Group, b);
    game_.words.onChange([this] {
        if (auto w = game_.ui.get("languagePanel")) w->setCaption(game_.words.get("panel.language"));
    });

    liftOver(*s0.b1tp3Group, ui.newFrame(*s0.b1tp3Group, panelFrame("boder31", "mg31")), cov5);
}

void Panel::open() {
    game_.s0.b1tp3Group->alpha = 1;
    cov5->onTouch = Overlay::touchblock;
}

// The veil keeps its handler: hidden with the layer, it takes no touches.
void Panel::close() { game_.s0.b1tp3Group->alpha = 0; }

void Panel::newParty() {
    Setup& s0 = game_.s0;
    s0.b1tp3Group->alpha = 0;
    s0.party.newParty(game_.engine.random());
    game_.b1.resetPasses();
    s0.gameGroup->alpha = 0;
    s0.naGroup->alpha = 0;
    s0.icGroup->alpha = 0;
    s0.pnppupdd();
    // Whatever the strip carries past must not take the finger, as on the setup path.
    s0.overlay.callnb(Overlay::kSlideMs);
    pageButtonsHome(1);
    slideStripTo(stripX(0));
    game_.engine.scenes().change("s1", Transition::Fade, 500);
    s0.shudGroup->alpha = 1;
    // The rebuilt circle comes back with "Start Party", not now.
    s0.naGroup->alpha = 0;
    s0.icGroup->alpha = 0;
    s0.overlay.endReopened();
}

void Panel::openPage(int page) {
    Setup& s0 = game_.s0;
    s0.overlay.reopen(page);
    s0.b1tp3Group->alpha = 0;
    s0.gameGroup->alpha = 0;
    s0.overlay.callnb(Overlay::kSlideMs);
    // On a reopened page only "Confirm" leads away.
    pageButtonsHome(0);
    slideStripTo(stripX(page));
    game_.engine.scenes().change("s1", Transition::Fade, 500);
    s0.shudGroup->alpha = 1;
    s0.setbGroup->alpha = 1;
    if (page == 3) s0.overlay.icadd();
}

void Panel::pageButtonsHome(float alpha) {
    auto& ui = game_.ui;
    for (auto [name, home] : {std::pair{button::kBack, kBackX}, std::pair{button::kNext, kNextX}}) {
        ui.setAlpha(name, alpha);
        auto w = ui.get(name);
        if (!w) continue;
        TweenTo t;
        t.x = home;
        t.time = kMoveMs;
        game_.engine.tween(w, t, this);
    }
}

void Panel::slideStripTo(float x) {
    TweenTo t;
    t.x = x;
    t.time = kMoveMs;
    game_.engine.tween(game_.s0.shudGroup, t, this);
}

}  // namespace kal
