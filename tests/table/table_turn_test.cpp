#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "setup/PlayerCircle.h"
#include "support/DeckFolder.h"
#include "support/AtTable.h"
#include "support/GameFixture.h"
#include "table/Spin.h"

namespace kal {
namespace {

using test::AtTable;

const std::set<std::string> kTableSounds = {"snd_spin.mp3",   "snd_tick.mp3",  "snd_stop.mp3",
                                            "snd_reveal.mp3", "snd_truth.mp3", "snd_dare.mp3"};

// The table's own sounds played (or, with stops, stopped) from `since` on, as (time, file);
// the clicker's ticks only where asked for.
std::vector<std::pair<long long, std::string>> tableSounds(const Engine& engine, long long since = 0,
                                                           bool stops = false, bool ticks = false) {
    std::vector<std::pair<long long, std::string>> out;
    for (const auto& s : stops ? engine.soundStopLog() : engine.soundLog())
        if (s.t >= since && kTableSounds.count(s.file) && (ticks || s.file != "snd_tick.mp3"))
            out.emplace_back(s.t, s.file);
    return out;
}

TEST(TableSpin, HoldTimeAndPressPointDecideTheSpin) {
    struct Case {
        const char* what;
        Vec2 press, release;
        long long hold;
        std::optional<double> bearing;  // aimed at this bearing, or random
    };
    const Case cases[] = {
        {"held a second above", {160, 100}, {160, 100}, 1000, 0},
        {"a millisecond short", {160, 100}, {160, 100}, 999, std::nullopt},
        {"lifted over the Setting button", {160, 100}, {273, 461}, 1500, 0},
        {"slid across from the right", {300, 240}, {20, 240}, 1500, 90},
        {"held on the centre itself", {160, 240}, {160, 240}, 1500, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtTable t;
        const double R = t.b1().faceb->rotation;
        t.down(c.press.x, c.press.y);
        t.wait(c.hold / 2);
        t.move(c.release.x, c.release.y);
        t.wait(c.hold - c.hold / 2);
        t.up(c.release.x, c.release.y);
        ASSERT_TRUE(t.b1().rotation1.has_value());
        const double T = *t.b1().rotation1;
        EXPECT_FALSE(t.b1().armed());
        if (c.bearing) {
            EXPECT_NEAR(T, spin::aimedTarget(R, *c.bearing), 1e-3);
        } else {
            EXPECT_TRUE(t.consoleHas("random spin"));
            EXPECT_GE(T - R, 1081 - 1e-3);
            EXPECT_LE(T - R, 1800 + 1e-3);
        }
        EXPECT_EQ(t.b1().pped, spin::choose(T, 10));
        t.wait(4050);  // to the first frame past the end
        EXPECT_NEAR(t.b1().faceb->rotation, T, 1e-2);
    }
}

TEST(TableSpin, ASecondTapWhileTheBottleTurnsDoesNothing) {
    AtTable t;
    t.tap(100, 200);
    const double T = *t.b1().rotation1;
    const auto chosen = t.b1().pped;
    t.wait(1000);
    t.tap(160, 100, 1500);
    EXPECT_EQ(*t.b1().rotation1, T);
    EXPECT_EQ(t.b1().pped, chosen);
    EXPECT_EQ(t.b1().ppod, 1);
    t.wait(1550);  // past 4000 ms after the first release
    EXPECT_NEAR(t.b1().faceb->rotation, T, 1e-2);
    EXPECT_FLOAT_EQ(t.b1().mtb1->alpha, 1);
}

TEST(TableSpin, TheDeviceBuzzesOnceEachTimeTheBottleComesToRest) {
    AtTable t;
    for (size_t turn = 1; turn <= 2; ++turn) {
        t.tap(100, 200);
        t.wait(3999);
        EXPECT_EQ(t.platform.vibrations.size(), turn - 1) << "turn " << turn << ": a buzz while the bottle turns";
        t.wait(1);
        EXPECT_EQ(t.platform.vibrations, std::vector<int>(turn, 40)) << "turn " << turn;
        t.wait(1000);
        t.tapNextTurn();
        t.wait(2000);
    }
    EXPECT_EQ(t.platform.vibrations.size(), 2u) << "the reveal and Next Turn buzz no more";
}

TEST(TableTurn, AWholeTurnPlayedTwice) {
    AtTable t;
    nlohmann::json before = t.game.state();
    for (const char* key : {"startt", "ex", "ey", "rotation1", "pped", "oldppodx", "oldppody", "oldppedx", "oldppedy"})
        EXPECT_TRUE(before[key].is_null()) << key;
    EXPECT_EQ(before["ppod"], 1);
    EXPECT_EQ(t.s0().stitr->text(), "PLAYER 1'S TURN");

    std::set<std::string> deck;
    for (int i = 0; i < static_cast<int>(kDeckInfo.size()); ++i)
        for (const auto& p : t.game.decks.prompts(i)) deck.insert(shownPrompt(p.text));

    int expectedSpinner = 1;
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(t.b1().armed());
        t.tap(100, 200);
        const int spinner = t.b1().ppod, chosen = *t.b1().pped;
        EXPECT_EQ(spinner, expectedSpinner);
        const Vec2 spinnerHome{t.pn(spinner)->x, t.pn(spinner)->y};
        const Vec2 chosenHome{t.pn(chosen)->x, t.pn(chosen)->y};
        nlohmann::json st = t.game.state();
        EXPECT_FLOAT_EQ(st["oldppodx"].get<float>(), spinnerHome.x);
        EXPECT_FLOAT_EQ(st["oldppedy"].get<float>(), chosenHome.y);
        EXPECT_EQ(st["pped"], chosen);

        t.wait(3990);
        EXPECT_FALSE(t.anyGlyphShows());
        t.wait(10);  // the bottle is at rest: the reveal starts
        EXPECT_FLOAT_EQ(t.b1().mtb1->alpha, 1);
        EXPECT_TRUE(deck.count(t.b1().mtb1->text())) << t.b1().mtb1->text();
        EXPECT_EQ(t.pn(chosen)->parent(), t.s0().b1Group.get());
        EXPECT_EQ(t.pn(spinner)->parent(), t.s0().b1Group.get());
        EXPECT_FALSE(t.nextTurnEnabled());

        t.wait(800);
        EXPECT_TRUE(t.nextTurnEnabled());
        t.wait(50);  // the moves end on the next frame
        EXPECT_FLOAT_EQ(t.b1().mbk1->x, 80);
        EXPECT_FLOAT_EQ(t.b1().mbk2->x, 240);
        EXPECT_FLOAT_EQ(t.s0().b1tp2Group->y, 0);
        EXPECT_FLOAT_EQ(t.pn(chosen)->x, 280);
        EXPECT_FLOAT_EQ(t.pn(chosen)->y, 130);
        if (spinner != chosen) {
            EXPECT_FLOAT_EQ(t.pn(spinner)->x, 40);
            EXPECT_FLOAT_EQ(t.pn(spinner)->y, 130);
        }
        t.wait(450);  // players read the dare aloud
        EXPECT_TRUE(t.anyGlyphShows());

        t.tapNextTurn();
        EXPECT_FALSE(t.nextTurnEnabled());
        EXPECT_EQ(t.s0().stitr->text(), t.name(chosen) + "'S TURN");
        // The new title flies in glyph by glyph, every turn.
        const auto& title = t.s0().stitr->glyphs();
        ASSERT_GE(title.size(), 2u);
        EXPECT_FALSE(title.back()->isVisible);
        t.wait(950);
        EXPECT_FALSE(t.b1().armed());
        t.wait(50);  // a second after "Next Turn"
        t.expectAtRest(spinner, chosen, spinnerHome, chosenHome);
        EXPECT_TRUE(t.b1().armed());
        t.wait(600);  // a prompt of 5 full lines is gone 1.5 s after "Next Turn"
        EXPECT_FALSE(t.anyGlyphShows());
        for (const auto& g : t.s0().stitr->glyphs()) {
            EXPECT_TRUE(g->isVisible);
            EXPECT_FLOAT_EQ(g->xScale, g->restXScale);
        }
        expectedSpinner = chosen;
    }
}

// The whir starts with the release and the clicker ticks, slowing, until the bottle
// rests; the stop and the curtains' swish come as it rests, and the sting of the kind
// drawn as they meet. A tap while it turns and "Next Turn" are silent on the table's part.
TEST(TableSound, ATurnIsHeardFromTheReleaseToTheReveal) {
    for (auto [dares, sting] : {std::pair{0, "snd_truth.mp3"}, std::pair{100, "snd_dare.mp3"}}) {
        SCOPED_TRACE(sting);
        AtTable t;
        t.s0().party.tdpn = dares;
        using Heard = std::vector<std::pair<long long, std::string>>;
        EXPECT_EQ(tableSounds(t.engine, 0, false, true), Heard{});
        const long long release = t.engine.now() + 50;
        t.tap(100, 200);
        t.wait(1000);
        t.tap(160, 100, 1500);
        t.wait(2000);
        t.tapNextTurn();  // not yet there to press
        t.wait(1500);
        t.tapNextTurn();
        t.wait(1500);
        EXPECT_EQ(t.b1().heading->text(), dares ? "DARE" : "TRUTH");
        EXPECT_EQ(tableSounds(t.engine), (Heard{{release, "snd_spin.mp3"},
                                          {release + 4000, "snd_stop.mp3"},
                                          {release + 4000, "snd_reveal.mp3"},
                                          {release + 4800, sting}}));
        std::vector<long long> ticks;
        for (const auto& [at, file] : tableSounds(t.engine, 0, false, true))
            if (file == "snd_tick.mp3") ticks.push_back(at - release);
        ASSERT_FALSE(ticks.empty());
        EXPECT_LE(ticks.front(), 40);
        EXPECT_GE(ticks.back(), 3500) << "the clicker is heard until the bottle rests";
        EXPECT_LT(ticks.back(), 4000);
        EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
        EXPECT_EQ(tableSounds(t.engine, 0, true), Heard{});
    }
}

TEST(TableSound, WithSoundOffATurnIsSilent) {
    AtTable t;
    t.engine.setSoundOn(false);
    const size_t heard = t.platform.played.size();
    t.tap(100, 200);
    t.wait(6000);
    ASSERT_FLOAT_EQ(t.b1().mtb1->alpha, 1);  // the reveal did come
    EXPECT_TRUE(tableSounds(t.engine, 0, false, true).empty());
    EXPECT_EQ(t.platform.played.size(), heard);
}

// Sound off in the middle of a spin: what plays is cut off at once, and no tick, stop,
// swish or sting of the turn starts, until it is on again.
TEST(TableSound, SoundOffMidSpinCutsItOffAndNothingStartsUntilOn) {
    AtTable t;
    t.tap(100, 200);
    t.wait(1500);
    ASSERT_FALSE(t.platform.played.empty());
    const size_t heard = t.platform.played.size();
    t.engine.setSoundOn(false);
    EXPECT_EQ(t.platform.cutOffs, 1);
    t.wait(4500);
    ASSERT_FLOAT_EQ(t.b1().mtb1->alpha, 1);
    EXPECT_EQ(t.platform.played.size(), heard);
    t.engine.setSoundOn(true);
    EXPECT_EQ(t.platform.cutOffs, 1) << "turning it on cuts nothing";
    t.tapNextTurn();
    t.wait(1500);
    t.tap(100, 200);
    t.wait(100);
    EXPECT_EQ(std::count(t.platform.played.begin(), t.platform.played.end(), "snd_spin.mp3"), 2);
}

TEST(TableTurn, NextTurnWhileALongDareFliesInHidesEveryGlyph) {
    AtTable t;
    // A long dare, so most of it is still to come at 800 ms.
    test::DeckFolder folder(t.game, {{"dare-normal.txt",
                                      "Kiss the player three seats to the right of the spinner on the nose, then take a "
                                      "photo!\n"}});
    t.s0().party.tdpn = 100;
    t.tap(100, 200);
    t.wait(4000);
    const auto& glyphs = t.b1().mtb1->glyphs();
    ASSERT_GE(glyphs.size(), 60u);

    t.wait(800);
    t.down(160, 362);
    t.up(160, 362);  // "Next Turn" 800 ms into the reveal
    std::set<const Glyph*> started;
    for (const auto& g : glyphs)
        if (g->isVisible) started.insert(g.get());
    EXPECT_GE(started.size(), 30u);
    EXPECT_LT(started.size(), glyphs.size() - 20);
    for (int frame = 0; frame < 40; ++frame) {
        t.wait(33);
        for (const auto& g : glyphs)
            if (!started.count(g.get())) {
                EXPECT_FALSE(g->isVisible) << "glyph " << g->index << " frame " << frame;
            }
    }
    EXPECT_FALSE(t.anyGlyphShows());
}

// Leaving for the settings pages, as the in-game panel does, at each stage of a turn.
TEST(TableTurn, LeavingTheTableEndsTheTurn) {
    struct Case {
        const char* what;
        long long after;  // ms from the release
        bool dareShown;
    };
    const Case cases[] = {
        {"while the bottle turns", 2000, false},
        {"while the reveal runs", 4400, true},
        {"while the dare waits for Next Turn", 6000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtTable t;
        t.tap(100, 200);
        const int spinner = t.b1().ppod, chosen = *t.b1().pped;
        const Vec2 spinnerHome{t.pn(spinner)->x, t.pn(spinner)->y};
        const Vec2 chosenHome{t.pn(chosen)->x, t.pn(chosen)->y};
        const double T = *t.b1().rotation1;
        t.wait(c.after);
        EXPECT_FLOAT_EQ(t.b1().mtb1->alpha, c.dareShown ? 1.f : 0.f);
        const long long left = t.engine.now();
        t.leaveTable();
        // Whatever of the turn still sounds is faded out as the table goes.
        EXPECT_EQ(tableSounds(t.engine, 0, true), (std::vector<std::pair<long long, std::string>>{
                                                      {left, "snd_spin.mp3"},
                                                      {left, "snd_reveal.mp3"},
                                                      {left, "snd_truth.mp3"},
                                                      {left, "snd_dare.mp3"}}));
        t.wait(40);
        t.expectAtRest(spinner, chosen, spinnerHome, chosenHome);
        EXPECT_EQ(t.s0().stitr->text(), t.name(chosen) + "'S TURN");
        t.wait(5000);  // nothing of the turn comes back while the table is away
        if (!c.dareShown) {
            EXPECT_FLOAT_EQ(t.b1().mtb1->alpha, 0);  // no reveal ever began
        }
        EXPECT_EQ(tableSounds(t.engine, left, false, true).size(), 0u)
            << "a sound of the turn, or a tick, played after the table was left";
        EXPECT_FALSE(t.nextTurnEnabled());
        EXPECT_FALSE(t.anyGlyphShows());
        EXPECT_FLOAT_EQ(t.b1().mbk1->x, -80);
        EXPECT_EQ(t.pn(chosen)->parent(), t.s0().icGroup.get());

        t.backToTable();
        EXPECT_TRUE(t.b1().armed());
        EXPECT_NEAR(t.b1().faceb->rotation, T, 1e-2);
        EXPECT_FLOAT_EQ(t.b1().mtb1->alpha, 0);
        t.tap(100, 200);
        EXPECT_EQ(t.b1().ppod, chosen);
    }
}

TEST(TableScene, BuildsOnceAndPutsTheGameLayerOnTopAtEachEntry) {
    AtTable t;
    kal::Setup& s0 = t.s0();
    auto expectStack = [&] {
        // On top of all but the blocker, which must keep covering the bars as they appear.
        const auto& layers = s0.sGroup->children();
        ASSERT_GE(layers.size(), 2u);
        EXPECT_EQ(layers[layers.size() - 2], s0.gameGroup);
        EXPECT_EQ(layers.back(), s0.nbGroup);
        const std::vector<ObjectPtr> order{s0.rGroup, s0.botGroup, s0.b1Group, s0.b1tp2Group, s0.b1tp3Group};
        EXPECT_EQ(s0.gameGroup->children(), order);
    };
    expectStack();
    EXPECT_FLOAT_EQ(s0.rGroup->alpha, 1);
    EXPECT_EQ(t.b1().piece.mapback->id, 101);
    EXPECT_EQ(t.b1().piece.mapback->parent(), t.engine.scenes().view("b1").get());
    EXPECT_EQ(t.b1().faceb->parent(), s0.botGroup.get());
    // The dare lies above both curtains.
    const auto& layer = s0.b1Group->children();
    auto at = [&](const ObjectPtr& o) { return std::find(layer.begin(), layer.end(), o) - layer.begin(); };
    EXPECT_GT(at(t.b1().mtb1), at(t.b1().mbk1));
    EXPECT_GT(at(t.b1().mtb1), at(t.b1().mbk2));

    // A roster change puts the overlay back in its build order; the next entry lifts
    // the game layer again, and builds nothing twice.
    t.leaveTable();
    t.wait(600);
    s0.pnppupdd();
    EXPECT_NE(s0.sGroup->children().back(), s0.gameGroup);
    const auto bottle = t.b1().faceb;
    t.backToTable();
    expectStack();
    EXPECT_EQ(t.b1().faceb, bottle);
    EXPECT_EQ(s0.botGroup->numChildren(), 1u);
}

TEST(TableTurn, LeavingBeforeTheFirstSpinKeepsTheTurnAndPutsTheSpinnerOnTop) {
    AtTable t;
    t.leaveTable();
    t.wait(600);
    EXPECT_EQ(t.s0().stitr->text(), "PLAYER 1'S TURN");
    // Where avatars overlap, the one who spins next lies over the others on the pages.
    const auto& ic = *t.s0().icGroup;
    EXPECT_EQ(ic.child(ic.numChildren() - 1), t.pn(1));
    t.backToTable();
    EXPECT_TRUE(t.b1().armed());
    EXPECT_EQ(t.s0().stitr->text(), "PLAYER 1'S TURN");
}

TEST(TableTurn, AnEmptyNameLeavesTheBareTurnTitle) {
    AtTable t;
    for (size_t i = 1; i < t.s0().circle.pnt.size(); ++i) t.s0().circle.pnt[i]->setText("");
    t.tap(100, 200);
    t.wait(4800);
    t.tapNextTurn();
    EXPECT_EQ(t.s0().stitr->text(), "'S TURN");
}

TEST(TableTurn, TheSameDareTwiceInARowShowsAgain) {
    AtTable t;
    test::DeckFolder folder(t.game, {{"dare-normal.txt", "Only this one.\n"}});
    t.s0().party.tdpn = 100;
    for (int turn = 1; turn <= 2; ++turn) {
        t.tap(100, 200);
        t.wait(4000 + 1500);
        EXPECT_EQ(t.b1().mtb1->text(), "ONLY THIS ONE.");
        EXPECT_TRUE(t.anyGlyphShows()) << turn;
        for (const auto& g : t.b1().mtb1->glyphs()) EXPECT_FLOAT_EQ(g->y, g->restY) << turn;
        t.tapNextTurn();
        t.wait(1100);
    }
}

// What the table does where the rules of play leave it open.

TEST(TableOpenPoints, AReleaseWithoutItsOwnPressSpinsNothing) {
    AtTable t;
    t.up(100, 200);  // the very first touch of the run is a release
    EXPECT_FALSE(t.b1().rotation1.has_value());
    EXPECT_TRUE(t.b1().armed());

    t.tap(100, 200);
    t.wait(4800);
    t.tapNextTurn();
    const double T = *t.b1().rotation1;
    t.wait(500);
    t.down(100, 200);  // before the table is ready again
    t.wait(1000);
    ASSERT_TRUE(t.b1().armed());
    t.up(100, 200);
    EXPECT_EQ(*t.b1().rotation1, T);
    EXPECT_TRUE(t.b1().armed());

    t.tap(100, 200);
    EXPECT_NE(*t.b1().rotation1, T);
}

TEST(TableOpenPoints, ASpinnerMayChooseThemself) {
    AtTable t;
    t.aimFrom(180, 1000);  // pointing straight up, at player 1, who spins first
    ASSERT_EQ(t.b1().ppod, 1);
    ASSERT_EQ(t.b1().pped, 1);
    const Vec2 home{t.pn(1)->x, t.pn(1)->y};
    t.wait(4850);
    EXPECT_FLOAT_EQ(t.pn(1)->x, 280);
    EXPECT_FLOAT_EQ(t.pn(1)->y, 130);
    t.tapNextTurn();
    t.wait(1000);
    t.expectAtRest(1, 1, home, home);
}

TEST(TableOpenPoints, AFewerPlayersThanTheChosenSeat) {
    AtTable t;
    t.aimFrom(108);  // points at bearing 288: player 9 of 10
    ASSERT_EQ(t.b1().pped, 9);
    t.wait(4800);
    t.tapNextTurn();
    t.wait(1000);

    // The party shrinks on a settings page: seat 9 is gone.
    t.leaveTable();
    t.s0().party.playern = 4;
    t.s0().pnppupdd();
    t.backToTable();
    EXPECT_EQ(t.s0().stitr->text(), t.name(1) + "'S TURN");
    t.aimFrom(180);
    EXPECT_EQ(t.b1().ppod, 1);
    EXPECT_EQ(t.b1().pped, 1);
    t.wait(4800);
    EXPECT_EQ(t.pn(1)->parent(), t.s0().b1Group.get());
    t.tapNextTurn();
    t.wait(1000);
    EXPECT_EQ(t.pn(1)->parent(), t.s0().icGroup.get());
}

TEST(TableOpenPoints, ACircleRebuiltDuringTheRevealLeavesNoStrayAvatars) {
    AtTable t;
    t.tap(100, 200);
    t.wait(4400);
    // "New Party" rebuilds the circle and then leaves the table.
    t.s0().party.playern = 3;
    t.s0().pnppupdd();
    t.leaveTable();
    t.wait(40);
    for (const auto& child : t.s0().b1Group->children())
        EXPECT_EQ(std::dynamic_pointer_cast<Avatar>(child), nullptr) << child->name;
    for (int i = 1; i <= 3; ++i) {
        const Vec2 seat = PlayerCircle::seat(i, 3, PlayerCircle::lc);
        EXPECT_NEAR(t.pn(i)->x, seat.x, 1e-3);
        EXPECT_NEAR(t.pn(i)->y, seat.y, 1e-3);
    }
    t.backToTable();
    t.tap(100, 200);
    EXPECT_LE(t.b1().ppod, 3);
    EXPECT_LE(*t.b1().pped, 3);
    t.wait(4800);
    t.tapNextTurn();
    t.wait(1000);
    EXPECT_TRUE(t.b1().armed());
}

}  // namespace
}  // namespace kal
