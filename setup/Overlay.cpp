#include "setup/Overlay.h"

#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "setup/Avatar.h"
#include "setup/Commands.h"
#include "setup/Layout.h"
#include "setup/Setup.h"

namespace kal {

namespace {
// Delete mode's hint: its Cancel, its two lines and their frame.
constexpr const char* kDeleteHint[] = {button::kCancel, "slab10", "slab11", "boder7"};
}  // namespace

TweenId Overlay::fade(const ObjectPtr& obj, float alpha) {
    TweenTo t;
    t.alpha = alpha;
    return slide(obj, t);
}

TweenId Overlay::slide(const ObjectPtr& obj, TweenTo t) {
    t.time = kSlideMs;
    return game_.engine.tween(obj, t, this);
}

void Overlay::wtouch(int id) {
    Engine& e = game_.engine;
    e.console().log("wtouch " + std::to_string(id));
    if (!wtct) return;
    wtct = false;
    const Command* command = findCommand(id);
    if (command) e.console().log(command->name);
    if (command && command->action) {
        command->action(game_);
    } else if (command) {
        auto it = actions_.find(command->id);
        if (it != actions_.end() && it->second) it->second();
    }
    game_.s0.labupdd();
    closeCommands();
}

void Overlay::closeCommands() {
    wtct = false;
    // The latest guard runs its full time, even over one that was about to lift.
    game_.engine.cancelTimer(guardLift_);
    guardLift_ = game_.engine.after(kDebounceMs, [this] { wtct = true; }, this);
}

void Overlay::reset() {
    game_.engine.cancelTimer(guardLift_);
    wtct = true;
    page_ = Page::Title;
}

void Overlay::reopen(int page) {
    setst_ = page;
    if (page == 3) set3lv_ = 1;
}

void Overlay::endReopened() { setst_.reset(); }

void Overlay::openPlayerEdit() {
    if (setst_ == 3)
        set3lv_ = 2;
    else
        page_ = Page::PlayerEdit;
}

void Overlay::leaveTitle() {
    // The button only shows on the title page, which "New Party" brings back with the page still Players.
    Setup& s0 = game_.s0;
    page_ = Page::Themes;
    slideStripTo(stripX(1));
    fade(s0.naGroup, 1);
    fade(s0.icGroup, 1);
}

void Overlay::slideStripTo(float x) {
    TweenTo t;
    t.x = x;
    slide(game_.s0.shudGroup, t);
}

// The strip moves one page; Back and Next ride the other way so they stay put on screen.
void Overlay::slidePage(float by) {
    Setup& s0 = game_.s0;
    slideStripTo(s0.shudGroup->x + by);
    for (const char* name : {button::kBack, button::kNext}) {
        if (!game_.ui.has(name)) continue;
        auto w = game_.ui.get(name);
        TweenTo t;
        t.x = w->x - by;
        slide(w, t);
    }
}

void Overlay::back() {
    Setup& s0 = game_.s0;
    switch (page_) {
        case Page::Themes:
            page_ = Page::Title;
            callnb(kSlideMs);
            slideStripTo(s0.shudGroup->x + kPageWidth);
            fade(s0.naGroup, 0);
            fade(s0.icGroup, 0);
            break;
        case Page::PartySettings:
            page_ = Page::Themes;
            callnb(kSlideMs);
            slidePage(kPageWidth);
            break;
        case Page::Players:
            page_ = Page::PartySettings;
            callnb(kSlideMs);
            slidePage(kPageWidth);
            icremove();
            break;
        case Page::PlayerEdit:
            page_ = Page::Players;
            callnb(kSlideMs);
            game_.ui.setAlpha(button::kNext, 1);
            slidePage(kPageWidth);
            icadd();
            s0.roster.endPlayerEdit();
            break;
        default: break;
    }
}

void Overlay::next() {
    Setup& s0 = game_.s0;
    switch (page_) {
        case Page::Themes:
            page_ = Page::PartySettings;
            callnb(kSlideMs);
            slidePage(-kPageWidth);
            break;
        case Page::PartySettings:
            page_ = Page::Players;
            callnb(kSlideMs);
            slidePage(-kPageWidth);
            if (s0.party.firstplay) {
                s0.party.firstplay = false;
                lv3remove();  // only the hint's "OK" answers on the first visit
            } else {
                icadd();
            }
            break;
        case Page::Players: startParty(); break;
        default: break;
    }
}

void Overlay::startParty() {
    Setup& s0 = game_.s0;
    callnb(kSlideMs);
    icremove();
    s0.shudGroup->alpha = 0;
    s0.gameGroup->alpha = 1;
    game_.engine.scenes().change("b1", Transition::Zoom, 800);
}

void Overlay::callnb(long long ms) {
    Engine& e = game_.engine;
    e.cancelTimer(blockerDrop_);  // a newer block runs its own full time
    game_.s0.covnb->alpha = 0.01f;
    // Drops after waiting `ms` and a 1 ms fade, on the clock rather than on a frame.
    // The page slides end at 500 ms on the dot, so they are done by then.
    blockerDrop_ = e.after(ms + 1, [this] { game_.s0.covnb->alpha = 0; }, this);
}

void Overlay::callnb(std::string_view onOff) {
    game_.engine.cancelTimer(blockerDrop_);
    game_.s0.covnb->alpha = onOff == "on" ? 0.01f : 0.f;
}

void Overlay::lv3remove() {
    auto& ui = game_.ui;
    if (setst_ == 3) {
        for (const char* n : {button::kAdd, button::kConfirm}) ui.setEnabled(n, false);
    } else {
        for (const char* n : {button::kBack, button::kNext, button::kDelete, button::kAdd}) ui.setEnabled(n, false);
    }
}

void Overlay::lv3add() {
    auto& ui = game_.ui;
    if (setst_ == 3) {
        for (const char* n : {button::kAdd, button::kConfirm}) ui.setEnabled(n, true);
        return;
    }
    for (const char* n : {button::kBack, button::kNext, button::kDelete, button::kAdd}) ui.setEnabled(n, true);
    // Their places while the player page shows, which later by-name changes return them to.
    ui.setPosition(button::kBack, pageX(3, kBackX), kPageButtonY);
    ui.setPosition(button::kNext, pageX(3, kNextX), kPageButtonY);
}

void Overlay::icadd() {
    PlayerCircle& c = game_.s0.circle;
    const int n = game_.s0.party.playern;
    for (int i = 1; i <= n && i < static_cast<int>(c.pn.size()); ++i) {
        std::weak_ptr<Avatar> weak = c.pn[i];
        c.pn[i]->onTouch = [&c, weak](const TouchEvent& e) {
            auto a = weak.lock();
            return a ? c.touchbt1(a, e) : true;
        };
    }
}

void Overlay::icremove() {
    PlayerCircle& c = game_.s0.circle;
    const int n = game_.s0.party.playern;
    for (int i = 1; i <= n && i < static_cast<int>(c.pn.size()); ++i) {
        // A finger still on an avatar when the avatars go inert must not leave it enlarged.
        Avatar& a = *c.pn[i];
        if (a.active) game_.engine.touch().clearFocus(a.pressTouch);
        c.letGo(a);
        a.onTouch = nullptr;
    }
}

void Overlay::degpop() {
    for (const char* n : kDeleteHint) game_.ui.setAlpha(n, 1);
}

void Overlay::deggo() {
    for (const char* n : kDeleteHint) game_.ui.setAlpha(n, 0);
}

void Overlay::restack() {
    Setup& s0 = game_.s0;
    for (const auto& layer : {s0.bcovGroup, s0.naGroup, s0.icGroup, s0.shudGroup, s0.gameGroup, s0.setbGroup,
                              s0.nbmGroup, s0.keyGroup, s0.help.group, s0.about.group, s0.own.page(),
                              s0.memory.confirmGroup, s0.languagePage.group, s0.nbGroup})
        if (layer) s0.sGroup->insert(layer);  // the info pages come last while the overlay is built
}

}  // namespace kal
