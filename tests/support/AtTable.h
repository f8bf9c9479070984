#pragma once
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/Glyph.h"
#include "setup/Avatar.h"
#include "setup/PlayerCircle.h"
#include "support/GameFixture.h"

namespace kal::test {

// A game played up to the table, with the turn's pieces at hand.
struct AtTable : GameFixture {
    AtTable() {
        reachPlayerPage();
        tapNext();  // starts the party: the table zooms in
        wait(1000);
    }
    kal::Table& b1() { return game.b1; }
    Setup& s0() { return game.s0; }
    std::shared_ptr<Avatar> pn(int i) { return s0().circle.pn.at(static_cast<size_t>(i)); }
    std::string name(int i) { return s0().circle.pnt.at(static_cast<size_t>(i))->text(); }
    bool nextTurnEnabled() { return game.ui.isEnabled("mb20"); }
    void tapNextTurn() { tap(160, 362); }
    // A long press at bearing `b` around the centre: the bottle ends pointing away from it.
    void aimFrom(double b, long long hold = 1200) {
        const double r = b * 3.14159265358979323846 / 180;
        tap(static_cast<float>(160 + 100 * std::sin(r)), static_cast<float>(240 - 100 * std::cos(r)), hold);
    }
    void leaveTable() { engine.scenes().change("s1", Transition::Fade, 500); }
    void backToTable() {
        engine.scenes().change("b1", Transition::Zoom, 800);
        wait(1000);
    }
    bool anyGlyphShows() {
        for (const auto& g : b1().mtb1->glyphs())
            if (g->isVisible && g->effectiveAlpha() > 0) return true;
        return false;
    }
    // Everything of the turn display at rest, as between turns.
    void expectAtRest(int spinner, int chosen, Vec2 spinnerHome, Vec2 chosenHome) {
        EXPECT_FLOAT_EQ(b1().mbk1->x, -80);
        EXPECT_FLOAT_EQ(b1().mbk2->x, 400);
        EXPECT_FLOAT_EQ(s0().b1tp2Group->y, 150);
        EXPECT_FALSE(nextTurnEnabled());
        EXPECT_EQ(pn(spinner)->parent(), s0().icGroup.get());
        EXPECT_EQ(pn(chosen)->parent(), s0().icGroup.get());
        EXPECT_FLOAT_EQ(pn(spinner)->x, spinnerHome.x);
        EXPECT_FLOAT_EQ(pn(spinner)->y, spinnerHome.y);
        EXPECT_FLOAT_EQ(pn(chosen)->x, chosenHome.x);
        EXPECT_FLOAT_EQ(pn(chosen)->y, chosenHome.y);
    }
};

}  // namespace kal::test
