#include <string>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TextStyles.h"
#include "setup/Commands.h"
#include "setup/Setup.h"
#include "table/DareDeck.h"
#include "table/Table.h"

namespace kal {

void Table::settt() {
    Engine& e = game_.engine;
    Setup& s0 = game_.s0;
    mtb1->alpha = 1;
    const int k = e.random().range(1, static_cast<int>(daret.size()));
    // Laid out afresh even when the same dare comes twice in a row: the last fly-out
    // left every glyph hidden far below.
    mtb1->setText("");
    mtb1->setText(shownDare(daret[static_cast<size_t>(k - 1)]));
    e.console().log("dare " + std::to_string(k));
    tdstart();

    // Both avatars of a turn whose circle has since been rebuilt are gone from the table.
    if (!onCircle(spinnerAvatar_)) spinnerAvatar_.reset();
    if (!onCircle(chosenAvatar_)) chosenAvatar_.reset();
    lift(spinnerAvatar_);
    lift(chosenAvatar_);

    moveTo(mbk1, kCurtainLeftShown, std::nullopt, kRevealMs, Easing::Linear, &tran[1]);
    moveTo(mbk2, kCurtainRightShown, std::nullopt, kRevealMs, Easing::Linear, &tran[2]);
    // A player who picked themself is the one the dare speaks to: the reader's corner.
    tran[3] = {};
    if (spinnerAvatar_ != chosenAvatar_) moveTo(spinnerAvatar_, 40, 130, kRevealMs, Easing::Linear, &tran[3]);
    moveTo(chosenAvatar_, 280, 130, kRevealMs, Easing::Linear, &tran[4]);
    moveTo(s0.b1tp2Group, std::nullopt, 0, kRevealMs, Easing::OutBounce, &tran[5]);

    timerc[1] = e.after(kRevealMs, [this] { tp2on(); });
}

void Table::tdstart() { mtb1->flyIn(dareFlyIn()); }

void Table::tddown() {
    if (mtb1) mtb1->flyOut(dareFlyOut());
}

void Table::tp2on() { game_.ui.setEnabled(button::kNextTurn, true); }

void Table::settd() {
    Engine& e = game_.engine;
    Setup& s0 = game_.s0;
    game_.ui.setEnabled(button::kNextTurn, false);
    tddown();

    moveTo(mbk1, kCurtainLeftRest, std::nullopt, kRevealMs, Easing::Linear);
    moveTo(mbk2, kCurtainRightRest, std::nullopt, kRevealMs, Easing::Linear);
    if (onCircle(spinnerAvatar_) && oldppodx) moveTo(spinnerAvatar_, oldppodx, oldppody, kRevealMs, Easing::Linear);
    if (onCircle(chosenAvatar_) && oldppedx) moveTo(chosenAvatar_, oldppedx, oldppedy, kRevealMs, Easing::Linear);
    moveTo(s0.b1tp2Group, std::nullopt, kPanelRest, kRevealMs, Easing::OutQuad);

    e.after(kReturnMs, [this] { downresett(); });

    s0.stitr->flyIn(turnTitleFlyIn());
    s0.stitr->setText(turnTitle(nextSpinner()));
    e.console().log("spinner " + std::to_string(ppod) + " chosen " + (pped ? std::to_string(*pped) : "none"));
}

void Table::downresett() {
    putBack(spinnerAvatar_);
    putBack(chosenAvatar_);
    // A table left within that second is armed again by its enter step, not now.
    if (game_.engine.scenes().current() == "b1") arm();
}

}  // namespace kal
