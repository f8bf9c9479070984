#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "setup/Avatar.h"
#include "setup/Setup.h"
#include "table/Spin.h"
#include "table/Table.h"

namespace kal {

void Table::arm() {
    // Already armed: a press under way stays the one its release belongs to.
    if (!piece.mapback || armed()) return;
    pressTouch_.reset();
    piece.mapback->onTouch = [this](const TouchEvent& ev) { return touch2(ev); };
}

void Table::disarm() {
    pressTouch_.reset();
    hideAim();
    if (piece.mapback) piece.mapback->onTouch = nullptr;
}

bool Table::armed() const { return piece.mapback && piece.mapback->onTouch; }

bool Table::touch2(const TouchEvent& event) {
    if (!event.target || event.target->id != kSurfaceId) return true;
    Engine& e = game_.engine;
    switch (event.phase) {
        case TouchPhase::Began:
            // The command just accepted may have bared the table under this finger (the
            // panel's "Back" double-tapped): no spin until the dispatcher opens again.
            if (!game_.s0.overlay.wtct) {
                e.console().log("table touched within a command's guard");
                break;
            }
            startt = e.now();
            ex = event.x;
            ey = event.y;
            pressTouch_ = event.id;
            // Wherever the finger lifts, the release comes back here.
            e.touch().setFocus(piece.mapback, event.id);
            hideAim();
            aimTimer_ = e.after(spin::kAimHoldMs, [this] { showAim(); }, this);
            break;
        case TouchPhase::Moved: break;
        case TouchPhase::Cancelled:
            if (pressTouch_ == event.id) {
                pressTouch_.reset();
                hideAim();
            }
            break;
        case TouchPhase::Ended:
            if (pressTouch_ != event.id) {
                // The finger went down before the table was ready: that touch was not a spin.
                e.console().log("release with no press on the table");
                break;
            }
            spin(event);
            break;
    }
    return true;
}

void Table::spin(const TouchEvent&) {
    Engine& e = game_.engine;
    disarm();  // the aim's ring goes too: the chosen one's comes as the bottle stops
    const long long h = e.now() - *startt;
    {
        std::ostringstream line;
        line << "hold " << h << " ms at " << *ex << "," << *ey;
        e.console().log(line.str());
    }

    const double R = faceb->rotation;
    double T = 0;
    std::optional<double> theta;
    if (h >= spin::kAimHoldMs) {
        theta = spin::aimBearing(*ex, *ey);
        // The centre itself points nowhere, so a long press there spins at random.
        if (!theta) e.console().log("press on the centre: no aim");
    }
    if (theta) {
        T = spin::aimedTarget(R, *theta);
    } else {
        T = spin::randomTarget(R, e.random().range(10, 7200));
        e.console().log("random spin");
    }
    rotation1 = T;

    // A bottle still turning from a spin before the table was left takes the new spin
    // from where it stands, rather than two turns fighting over it.
    e.cancelTween(spinTween_);
    TweenTo t;
    t.rotation = static_cast<float>(T);
    t.time = spin::kSpinMs;
    t.easing = Easing::OutExpo;
    // Owned by no screen: a bottle let go keeps turning to rest after the table is left,
    // so it stands where it was sent when the party comes back.
    spinTween_ = e.tween(faceb, t, Owner::none());
    e.playSound(kSpinSound);
    for (long long at : spin::tickTimes(T - R)) e.after(at, [&e] { e.playSound(kTickSound); }, this);

    const int seated = static_cast<int>(game_.s0.circle.pn.size()) - 1;
    const int n = std::max(1, std::min(game_.s0.party.playern, seated));
    ppod = nextSpinner();
    pped = spin::choose(T, n);
    {
        std::ostringstream line;
        line << "s " << 360.0 / n << " a " << std::fmod(T, 360.0) << " chosen " << *pped;
        e.console().log(line.str());
    }

    spinnerAvatar_ = avatar(ppod);
    chosenAvatar_ = avatar(*pped);
    oldppodx = oldppody = oldppedx = oldppedy = std::nullopt;
    if (spinnerAvatar_) {
        oldppodx = spinnerAvatar_->x;
        oldppody = spinnerAvatar_->y;
    }
    if (chosenAvatar_) {
        oldppedx = chosenAvatar_->x;
        oldppedy = chosenAvatar_->y;
    }

    e.after(spin::kSpinMs, [this] { settt(); }, this);
}

void Table::showAim() {
    if (!pressTouch_ || !ex || !ey || !aimRing) return;
    const auto theta = spin::aimBearing(*ex, *ey);
    if (!theta) return;  // the centre points nowhere: that hold spins at random
    const int seated = static_cast<int>(game_.s0.circle.pn.size()) - 1;
    const int n = std::max(1, std::min(game_.s0.party.playern, seated));
    const auto target = avatar(spin::choose(spin::aimedTarget(faceb->rotation, *theta), n));
    if (!target) return;
    game_.s0.b1Group->insert(aimRing);
    aimRing->setPosition(target->x, target->y);
    aimRing->alpha = kAimAlpha;
}

void Table::hideAim() {
    game_.engine.cancelTimer(aimTimer_);
    aimTimer_ = {};
    if (aimRing && aimRing->parent()) aimRing->removeSelf();
}

int Table::nextSpinner() const {
    if (!pped) return 1;
    const int seated = static_cast<int>(game_.s0.circle.pn.size()) - 1;
    const int n = std::min(game_.s0.party.playern, seated);
    // A seat removed since the last spin hands the turn to player 1, as at the start.
    return *pped <= n ? *pped : 1;
}

}  // namespace kal
