#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DisplayObject.h"
#include "setup/Avatar.h"
#include "support/GameFixture.h"
#include "support/Monkey.h"

namespace kal {
namespace {

// Random fingers, a few thousand of them in short bursts: after each burst the party's
// rules hold and the normal path still leads to a table where a turn plays. The long
// form, a million touches over several seeds, is `make monkey`.
TEST(Monkey, RandomTouchesLeaveTheRulesIntactAndTheWayBackOpen) {
    test::MonkeyFigures all;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // One party keeps itself on a disk as it goes, so the fingers can remember and forget it.
        const auto prefs = std::filesystem::temp_directory_path() / ("kalovra-monkey-" + std::to_string(::getpid()));
        std::filesystem::remove_all(prefs);
        test::GameFixture g(false);
        if (seed == 2) g.game.prefsFolder = prefs.string();
        g.game.start();
        test::MonkeyFigures figures;
        test::Monkey monkey(g, seed);
        monkey.ownPrompts = seed == 4;
        monkey.run(700, figures);
        std::filesystem::remove_all(prefs);
        EXPECT_EQ(figures.brokenRules, 0);
        EXPECT_EQ(figures.failedRecoveries, 0);
        for (const auto& fault : figures.firstFaults) ADD_FAILURE() << fault;
        EXPECT_FALSE(g.game.dump().dump().empty());
        for (const auto& [name, n] : figures.screens) all.screens[name] += n;
    }
    // The fingers got everywhere a party goes, not only as far as the title page.
    for (const char* name : {"title", "page 1", "page 2", "page 3", "page 4", "table", "panel", "reveal", "keyboard", "keyboard accents",
                             "help", "about", "in-game page 1", "in-game page 2", "in-game page 3", "own prompts"})
        EXPECT_GT(all.screens[name], 0) << name;
}

// The way in through the splash and the main menu, which a game passes once: many short
// games, their first bursts landing on the splash, the menu and the menu's About page.
TEST(Monkey, RandomTouchesThroughTheSplashAndTheMenuLeadToAPlayableTable) {
    test::MonkeyFigures all;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::GameFixture g(false);
        g.game.start(1);
        test::MonkeyFigures figures;
        test::Monkey(g, seed).run(60, figures);
        EXPECT_EQ(figures.brokenRules, 0);
        EXPECT_EQ(figures.failedRecoveries, 0);
        for (const auto& fault : figures.firstFaults) ADD_FAILURE() << fault;
        for (const auto& [name, n] : figures.screens) all.screens[name] += n;
    }
    for (const char* name : {"splash", "menu", "menu about", "title", "table"}) EXPECT_GT(all.screens[name], 0) << name;
}

// The rule checker itself: a clean table passes, and each planted fault is named.
TEST(Monkey, TheRuleCheckerNamesWhatIsBroken) {
    test::GameFixture g;
    EXPECT_EQ(test::Monkey::backToTableAndPlay(g), "");
    EXPECT_EQ(test::Monkey::brokenRules(g), std::vector<std::string>{});
    kal::Setup& s0 = g.game.s0;
    struct Plant {
        const char* expect;
        std::function<void()> plant, undo;
    };
    std::shared_ptr<Avatar> a = s0.circle.pn.at(3);
    const float ax = a->x;
    for (const Plant& p : std::vector<Plant>{
             {"input blocker up", [&] { s0.covnb->alpha = 0.01f; }, [&] { s0.covnb->alpha = 0; }},
             {"dispatcher closed", [&] { s0.overlay.wtct = false; }, [&] { s0.overlay.wtct = true; }},
             {"avatar 3 at", [&] { a->x = ax + 3; }, [&] { a->x = ax; }},
             {"avatar 3 left enlarged", [&] { a->setScale(0.336f); }, [&] { a->setScale(0.28f); }},
             {"lifted avatars are not the turn's two", [&] { s0.b1Group->insert(a); }, [&] { s0.icGroup->insert(a); }},
             {"table at rest but not armed", [&] { g.game.b1.disarm(); }, [&] { g.game.b1.arm(); }},
             {"playern 19", [&] { s0.party.playern = 19; }, [&] { s0.party.playern = 10; }},
         }) {
        p.plant();
        auto broken = test::Monkey::brokenRules(g);
        p.undo();
        bool named = false;
        for (const auto& b : broken) named |= b.rfind(p.expect, 0) == 0;
        EXPECT_TRUE(named) << p.expect;
    }
    EXPECT_EQ(test::Monkey::brokenRules(g), std::vector<std::string>{});
}

}  // namespace
}  // namespace kal
