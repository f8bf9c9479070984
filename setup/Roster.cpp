#include "setup/Roster.h"

#include <tuple>

#include "app/Game.h"
#include "engine/Engine.h"

namespace kal {

namespace {
const Color kBlack{0, 0, 0, 1};
}  // namespace

// The hint in the middle of the circle that greets the first arrival on the player page,
// and the delete hint that is built hidden beside it.
void Roster::buildHints() {
    auto& ui = game_.ui;
    auto hintLabel = [&](const char* name, const char* text, float top, float size, const char* group, float alpha) {
        ui::LabelSpec l;
        l.name = name;
        l.caption = text;
        l.x = 640 + 50;
        l.y = top;
        l.width = 320 * 0.7f;
        l.fontSize = size;
        l.textColor = kBlack;
        l.frameGroup = group;
        l.alpha = alpha;
        ui.newLabel(*game_.s0.shudGroup, l);
    };
    hintLabel("slab8", "Tap on Avatar", 150, 26, "mg26", 1);
    hintLabel("slab9", "to change", 180, 26, "mg26", 1);
    hintLabel("slab10", "Tap on Avatar to delete", 150, 16, "mg27", 0);
    hintLabel("slab11", "Tap on Cancel to stop", 180, 16, "mg27", 0);
    for (auto [name, group, alpha] : {std::tuple{"boder6", "mg26", 0.9f}, std::tuple{"boder7", "mg27", 0.f}}) {
        ui::FrameSpec f;
        f.name = name;
        f.group = group;
        f.alpha = alpha;
        ui.newFrame(*game_.s0.shudGroup, f);
    }
}

void Roster::dismissFirstVisitHint() {
    for (const char* n : {"slab8", "slab9", "boder6", "mb12"}) game_.ui.setAlpha(n, 0);
    game_.s0.overlay.icadd();
    game_.s0.overlay.lv3add();
}

void Roster::avatarTapped(int i) {
    // Deleting and editing a player come with the roster pages; until then a tap only
    // shows its press.
    game_.engine.console().log("avatar " + std::to_string(i));
}

void Roster::endPlayerEdit() {
    Engine& e = game_.engine;
    auto slide = [&](const ObjectPtr& obj, float dx) {
        TweenTo t;
        t.x = obj->x + dx;
        t.time = Overlay::kSlideMs;
        e.tween(obj, t);
    };
    slide(game_.s0.naGroup, 370);
    slide(game_.s0.icGroup, 370);
    slide(game_.s0.bcovGroup, 320);
    if (pednow && *pednow < static_cast<int>(game_.s0.circle.pn.size())) {
        TweenTo t;
        t.x = poldx;
        t.y = poldy;
        t.time = Overlay::kSlideMs;
        e.tween(game_.s0.circle.pn[*pednow], t);
    }
}

}  // namespace kal
