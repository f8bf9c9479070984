/*
 * Puts a bar of five icons on the strip and turns a press into a fade to the backdrop scene of
 * that slot. The bar's marker and shown_ stay on the same icon, even when the chosen slot has no
 * scene.
 */
#include "setup/ThemePage.h"

#include <string>

#include "backdrops/Backdrops.h"
#include "engine/Engine.h"
#include "engine/ui/IconBar.h"
#include "game/Game.h"
#include "setup/Setup.h"

namespace kal {

void ThemePage::build() {
    ui::IconBarSpec bar;
    bar.name = "BAR1";
    bar.theme = "theme_5";
    bar.x = 0;
    bar.y = 2 * Game::ay - 76;
    bar.width = 2 * Game::ax;
    bar.height = 40;
    bar.icons = {41, 18, 38, 39, 40};
    bar.iconSize = 32;
    // Matches the initial value of shown_, so marker and state agree before the first press.
    bar.selected = 1;
    bar.onPress = [this](int slot) {
        game_.engine.console().log("BAR1 " + std::to_string(slot));
        tchange(slot);
    };
    game_.ui.newIconBar(*game_.s0.shudGroup, bar);
}

void ThemePage::tchange(int k) {
    const std::string scene = backdropScene(k);
    auto& scenes = game_.engine.scenes();
    if (!scenes.has(scene)) {
        // An icon without a backdrop: the one showing stays, and so does the marker's
        // claim about it.
        game_.engine.console().log("theme " + std::to_string(k) + " has no backdrop; " + scenes.current() +
                                   " stays");
        if (auto bar = game_.ui.get<ui::IconBar>("BAR1")) bar->select(shown_);
        return;
    }
    shown_ = k;
    scenes.change(scene, Transition::Fade, kFadeMs);
}

void ThemePage::restore(int k) {
    // A stored number without a scene falls back to theme 1, so shown_ still names a scene that
    // exists.
    if (!game_.engine.scenes().has(backdropScene(k))) k = 1;
    shown_ = k;
    if (auto bar = game_.ui.get<ui::IconBar>("BAR1")) bar->select(k);
}

}  // namespace kal
