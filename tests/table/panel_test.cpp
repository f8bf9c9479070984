/*
 * Drives a real game by taps at fixed screen points and checks the settings panel that lies over
 * the table. The fixture brings each test to the table first, so a test begins with the panel
 * closed and the bottle ready. Taps go in through the engine, and results are read from group
 * alphas, the scene name, the overlay's page markers, the console and the sound log. Several tests
 * walk one game through a list of cases, so each case must leave the panel or table as the next
 * one expects it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "setup/Avatar.h"
#include "setup/PlayerCircle.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

// A party at the table, with the settings panel's buttons at hand.
struct PanelTest : ::testing::Test, test::GameFixture {
    // The last wait lets the change from the player page to the table finish; without it the first
    // tap of a test could fall into the change.
    PanelTest() {
        reachPlayerPage();
        tapNext();  // the party starts
        wait(1000);
    }
    kal::Setup& s0() { return game.s0; }
    kal::Table& b1() { return game.b1; }

    // Every command waits out the dispatcher's guard first.
    void command(float x, float y, long long settle = 600) {
        // The wait follows the tap, so a command returns with its page settled. Tests that check
        // what a tap does at once, or tap again quickly, call tap() themselves.
        tap(x, y);
        wait(settle);
    }
    void tapSetting() { command(273, 461); }
    void tapNewParty() { command(160, 100); }
    // The setup items lie 40 points apart below "New Party": page 1 is at 140 and page 3 at 220.
    // Only 1 to 3 make sense, since 0 gives "New Party" and 4 gives "Language".
    void tapPanelItem(int page) { command(160, 100 + 40.f * static_cast<float>(page)); }
    void tapLanguage() { command(160, 260); }
    void tapHelp() { command(160, 300); }
    void tapMoreGames() { command(160, 340); }
    void tapPanelBack() { command(160, 416); }
    void tapConfirm(long long settle = 1000) { command(240, 463, settle); }
    // A short tap high on the table: a random spin when the surface takes it.
    void tapTable() { tap(160, 60); }

    // A widget that is not a child of the panel gives the child count, one past the last valid
    // index, so a missing one fails the comparison instead of crashing.
    long index(const std::string& name) {
        const auto& kids = s0().b1tp3Group->children();
        auto w = game.ui.get(name);
        return std::find(kids.begin(), kids.end(), w) - kids.begin();
    }
    // Children are drawn in order, so the last one lies on top.
    bool onTop(const std::shared_ptr<Group>& layer) { return s0().sGroup->children().back() == layer; }
    // An avatar counts as armed when it has a touch handler. Seats count from 1, and at() throws
    // for a seat the circle does not have.
    bool armed(int i) { return static_cast<bool>(s0().circle.pn.at(static_cast<size_t>(i))->onTouch); }
    Vec2 onScreen(const DisplayObject& obj) {
        Rect r = obj.screenBounds();
        return {r.left + r.width() / 2, r.top + r.height() / 2};
    }
    // The position is read at the moment of the tap, so this follows an avatar wherever the
    // current page has put it.
    void tapAvatar(int i) {
        Vec2 at = onScreen(*s0().circle.pn.at(static_cast<size_t>(i)));
        tap(at.x, at.y);
    }
    float x(const char* widget) { return game.ui.get(widget)->x; }
    float alpha(const char* widget) { return game.ui.get(widget)->alpha; }
};

TEST_F(PanelTest, LiesHiddenOverTheTableWithItsFrameOverTheVeilAndTheButtonsOnTop) {
    EXPECT_EQ(s0().b1tp3Group->alpha, 0);
    EXPECT_EQ(s0().gameGroup->children().back(), s0().b1tp3Group);

    // Bottom to top: the veil, the frame, the two anchor labels, "Language", the seven buttons.
    EXPECT_EQ(s0().b1tp3Group->child(0), b1().panel.cov5);
    EXPECT_EQ(index("boder31"), 1);
    EXPECT_EQ(index("panelTop"), 2);
    EXPECT_EQ(index("panelBottom"), 3);
    EXPECT_EQ(index("languagePanel"), 4);
    // Ids 22 to 28 must take indices 5 to 11, straight after "Language" at 4 and in id order.
    for (int id = 22; id <= 28; ++id) EXPECT_EQ(index("mb" + std::to_string(id)), id - 17) << id;

    const Rect frame = game.ui.get("boder31")->screenBounds();
    EXPECT_NEAR(frame.left, 16, 0.5);
    EXPECT_NEAR(frame.top, 56, 0.5);
    EXPECT_NEAR(frame.right, 304, 0.5);
    EXPECT_NEAR(frame.bottom, 438, 0.5);
    EXPECT_FLOAT_EQ(alpha("boder31"), 1);

    const auto& veil = *b1().panel.cov5;
    EXPECT_EQ(veil.file, "covw.png");
    EXPECT_FLOAT_EQ(veil.alpha, 0.3f);
    EXPECT_FLOAT_EQ(veil.x, 160);
    EXPECT_FLOAT_EQ(veil.y, 240);
    EXPECT_NEAR(veil.screenBounds().width(), 320, 0.5);
    EXPECT_NEAR(veil.screenBounds().height(), 480, 0.5);
}

TEST_F(PanelTest, WhileOpenTheTableTakesNoTouchAndBackGivesItBack) {
    tapSetting();
    EXPECT_EQ(s0().b1tp3Group->alpha, 1);

    // A spin would change the rotation and clear armed(), so the two together show that the
    // covered table took nothing.
    const double before = b1().faceb->rotation;
    tapTable();
    wait(600);
    EXPECT_TRUE(b1().armed());
    EXPECT_EQ(b1().faceb->rotation, before);
    // Counted with the panel already open, so only a second press of the settings button under it
    // could raise the number.
    const auto settings = std::count(engine.console().lines().begin(), engine.console().lines().end(), "wtouch 19");
    tapSetting();
    EXPECT_EQ(std::count(engine.console().lines().begin(), engine.console().lines().end(), "wtouch 19"), settings);

    tapPanelBack();
    EXPECT_EQ(s0().b1tp3Group->alpha, 0);
    EXPECT_EQ(game.engine.scenes().current(), "b1");
    tapTable();
    // The tap disarms the table at once, but the turn needs some time to show, hence the wait
    // before the rotation is compared.
    EXPECT_FALSE(b1().armed());
    wait(100);
    EXPECT_NE(b1().faceb->rotation, before);
}

TEST_F(PanelTest, WhileOpenNextTurnCannotBePressed) {
    tapTable();
    // The bottle turns for about 4000 ms; the other 900 let the reveal come up.
    wait(4000 + 900);  // the reveal is up and "Next Turn" enabled
    ASSERT_TRUE(game.ui.isEnabled("mb20"));
    tapSetting();
    tap(240, 362);  // on "Next Turn", clear of the panel's own Back
    wait(600);
    EXPECT_TRUE(game.ui.isEnabled("mb20"));
    EXPECT_FALSE(consoleHas("Next Turn"));

    // The same point is tapped again with the panel closed. That it now works shows the first tap
    // was stopped by the panel and did not simply miss the button.
    tapPanelBack();
    tap(240, 362);
    EXPECT_TRUE(consoleHas("Next Turn"));
    EXPECT_FALSE(game.ui.isEnabled("mb20"));
}

TEST_F(PanelTest, HelpAndMoreGamesOpenTheirPagesOverThePanelAndBackReturnsToIt) {
    tapSetting();
    struct Case {
        void (PanelTest::*tapItem)();
        InfoPage* page;
        const char* group;
        const char* line;  // one line the page must hold
    };
    // Both pages go through the same steps by way of a member pointer, and the second case starts
    // from the panel the first one returned to.
    for (Case c : {Case{&PanelTest::tapHelp, &s0().help, "helpGroup", "Spinning the bottle"},
                   Case{&PanelTest::tapMoreGames, &s0().about, "aboutGroup", "F11: full screen on and off"}}) {
        SCOPED_TRACE(c.group);
        (this->*c.tapItem)();
        ASSERT_TRUE(c.page->isOpen());
        EXPECT_EQ(c.page->group->name, c.group);
        EXPECT_EQ(s0().sGroup->children().back(), c.page->group) << "over the table, the panel and the blocker";
        EXPECT_TRUE(std::any_of(c.page->lines.begin(), c.page->lines.end(),
                                [&](const auto& l) { return l->text() == c.line; }));
        // Had this tap reached the panel, the scene would have gone to "s1" and the game layer
        // would have been hidden; the checks below look for both.
        tapNewParty();  // under the page: nothing happens
        tapTable();
        wait(600);
        EXPECT_EQ(game.engine.scenes().current(), "b1");
        EXPECT_EQ(s0().b1tp3Group->alpha, 1);
        EXPECT_EQ(s0().gameGroup->alpha, 1);
        EXPECT_FALSE(b1().startt.has_value()) << "no spin";
        command(160, 451);  // the page's Back
        EXPECT_FALSE(c.page->isOpen());
        EXPECT_EQ(s0().b1tp3Group->alpha, 1) << "the panel is still there";
        // The overlay's marker is for reopened setup pages, so a visit to an information page must
        // leave it empty.
        EXPECT_FALSE(s0().overlay.setst().has_value());
    }
    EXPECT_NE(s0().help.maxScroll(), 0) << "the help is taller than its box";
    EXPECT_EQ(s0().about.maxScroll(), 0);
}

// A second tap where a page's Back was lands on the panel's veil: nothing reopens or spins.
TEST_F(PanelTest, ADoubleTapOnAPagesBackLeavesThePanelShowingAndTheBottleStill) {
    // Both gaps, 60 and 300 ms, are shorter than the 600 a command waits, so the second tap comes
    // before a command would have settled.
    struct Case {
        void (PanelTest::*tapItem)();
        InfoPage* page;
        long long gap;
    };
    tapSetting();
    for (Case c : {Case{&PanelTest::tapHelp, &s0().help, 60}, Case{&PanelTest::tapHelp, &s0().help, 300},
                   Case{&PanelTest::tapMoreGames, &s0().about, 60}, Case{&PanelTest::tapMoreGames, &s0().about, 300}}) {
        // The trace is built before the page is opened, so the group is tested for null before its
        // name is read.
        SCOPED_TRACE(c.page->group ? c.page->group->name : "page");
        SCOPED_TRACE(c.gap);
        (this->*c.tapItem)();
        ASSERT_TRUE(c.page->isOpen());
        // Plain taps are used here because command() would add its own wait and spoil the gap.
        tap(160, 451);
        wait(c.gap);
        tap(160, 451);
        wait(600);
        EXPECT_FALSE(s0().help.isOpen());
        EXPECT_FALSE(s0().about.isOpen());
        EXPECT_EQ(s0().b1tp3Group->alpha, 1) << "the panel is still there";
        EXPECT_FALSE(b1().startt.has_value()) << "no spin";
    }
}

// The help's 29 lines end 229 points below its box: a drag scrolls them, within their ends.
TEST_F(PanelTest, TheHelpScrollsByDragWithinItsEndsShowingOnlyLinesInsideTheBox) {
    tapSetting();
    tapHelp();
    InfoPage& help = s0().help;
    ASSERT_FLOAT_EQ(help.maxScroll(), 229);
    // The finger goes down, moves to the midpoint and then to the end, and lifts where it last
    // was, so the release adds no distance of its own.
    auto drag = [&](float fromY, float toY) {
        down(160, fromY);
        move(160, (fromY + toY) / 2);
        move(160, toY);
        up(160, toY);
    };
    struct Step {
        float from, to, scroll;
    };
    // The scroll carries over from step to step. From 0, 100 points up gives 100; 300 more would
    // give 400 and stops at 229; 50 down gives 179; 350 down would give -171 and stops at 0.
    for (Step st : {Step{400, 300, 100}, Step{400, 100, 229}, Step{100, 150, 179}, Step{60, 410, 0}}) {
        SCOPED_TRACE(std::to_string(st.from) + " to " + std::to_string(st.to));
        drag(st.from, st.to);
        EXPECT_FLOAT_EQ(help.scroll(), st.scroll);
        for (const auto& line : help.lines) {
            const Rect r = line->screenBounds();
            // Hidden lines may lie anywhere. A visible one must fit with its full line pitch, so a
            // line cut by the edge of the box may not show.
            if (line->isVisible) {
                EXPECT_GE(r.top, InfoPage::kBoxTop) << line->text();
                EXPECT_LE(r.top + InfoPage::kLinePitch, InfoPage::kBoxTop + InfoPage::kBoxHeight) << line->text();
            }
        }
    }
    EXPECT_TRUE(help.lines.front()->isVisible);
    EXPECT_FALSE(help.lines.back()->isVisible);
    // A pull of 350 is more than the 229 available, so the help stands at its very end, which also
    // makes the reset checked below a real one.
    drag(400, 50);
    EXPECT_FALSE(help.lines.front()->isVisible);
    EXPECT_TRUE(help.lines.back()->isVisible);
    command(160, 451);
    tapHelp();
    EXPECT_FLOAT_EQ(help.scroll(), 0) << "it opens at the top again";
}

TEST_F(PanelTest, TheSoundSwitchMutesEverySoundUntilItIsTurnedOnAgain) {
    auto sw = game.ui.get<ui::Switch>("SWITCHs");
    ASSERT_TRUE(sw);
    const Vec2 at = onScreen(*sw);
    // Both flips are made with the panel closed, because an open panel keeps touches from the
    // table.
    auto flip = [&] { command(at.x + 40, at.y); };
    auto soundOn = [&] { return game.state()["soundOn"].get<bool>(); };
    auto played = [&] { return engine.soundLog().size(); };
    EXPECT_TRUE(soundOn());
    size_t before = played();
    tapSetting();
    EXPECT_GT(played(), before) << "a button sounds while sound is on";

    tapPanelBack();
    flip();
    ASSERT_FALSE(sw->isOn());
    EXPECT_FALSE(soundOn());
    EXPECT_FALSE(engine.soundOn());
    // Counted again after the switch is off, so whatever that flip itself logged is left out of
    // the silent stretch.
    before = played();
    tapSetting();
    tapPanelBack();
    tapSetting();
    tapNewParty();  // through a new party and back to the table, buttons all the way
    wait(600);
    tapStartParty();
    wait(600);
    // Three presses lead from the party's first setup page over the second and third to the table.
    for (int page = 0; page < 3; ++page) {
        tapNext();
        wait(600);
    }
    ASSERT_EQ(engine.scenes().current(), "b1");
    EXPECT_EQ(played(), before) << "nothing sounded, nothing was listed";
    EXPECT_FALSE(soundOn()) << "a new party keeps the switch as it was";
    EXPECT_FALSE(sw->isOn());

    flip();
    EXPECT_TRUE(soundOn());
    ASSERT_EQ(played(), before + 1) << "turned on, the switch clicks";
    EXPECT_EQ(engine.soundLog().back().file, "snd_switch.mp3");
    tapSetting();
    EXPECT_GT(played(), before + 1);
}

// Each page opened from the table, with one of its own controls, then "Confirm" back.
TEST_F(PanelTest, ASetupPageReopenedFromTheTableShowsWithConfirmAndWithoutBackOrNext) {
    struct Case {
        int page;
        float strip;
    };
    // The setup pages lie side by side in one strip, each a 320 point screen wide, so page n shows
    // at -320 * (n - 1): page 3 at -640.
    for (Case c : {Case{1, 0}, Case{2, -320}, Case{3, -640}}) {
        SCOPED_TRACE(c.page);
        tapSetting();
        tapPanelItem(c.page);

        // setst() tells which page was reopened, while mnow() is 3 for all three and cannot tell
        // them apart.
        EXPECT_EQ(s0().overlay.setst(), c.page);
        EXPECT_EQ(s0().overlay.mnow(), 3);
        EXPECT_EQ(game.engine.scenes().current(), "s1");
        EXPECT_FLOAT_EQ(s0().shudGroup->x, c.strip);
        EXPECT_EQ(s0().shudGroup->alpha, 1);
        EXPECT_EQ(s0().setbGroup->alpha, 1);
        EXPECT_EQ(s0().gameGroup->alpha, 0);
        EXPECT_EQ(s0().b1tp3Group->alpha, 0);
        EXPECT_EQ(s0().icGroup->alpha, 1);
        // The two buttons are hidden by alpha alone and keep their home positions, 53 and 267.
        for (auto [name, home] : {std::pair{"mb7", 53.f}, std::pair{"mb8", 267.f}}) {
            EXPECT_EQ(alpha(name), 0) << name;
            EXPECT_FLOAT_EQ(x(name), home) << name;
        }
        EXPECT_EQ(armed(1), c.page == 3);
        // The hidden game layer still lies over everything but the blocker, and must let
        // these touches by.
        const auto& layers = s0().sGroup->children();
        // This must stop the test, since size() - 2 is unsigned and would wrap round with fewer
        // than two layers.
        ASSERT_GE(layers.size(), 2u);
        EXPECT_EQ(layers[layers.size() - 2], s0().gameGroup);
        EXPECT_TRUE(onTop(s0().nbGroup));

        if (c.page == 1) {
            tap(96, 424);  // the second theme
            wait(200);
            EXPECT_EQ(game.engine.scenes().current(), "s2");
        } else if (c.page == 2) {
            const auto& knob = *game.ui.get("playernslider");
            const float track = knob.screenBounds().top + knob.screenBounds().height() / 2;
            // The 16 steps of the track start at 2 players, so n players lie at 22 + (n - 2) / 16
            // * 277.76: 10 at about 160.9 and 4 at about 56.7.
            down(22 + 8.f / 16 * 277.76f, track);  // the knob at 10
            move(22 + 2.f / 16 * 277.76f, track);  // to 4
            up(22 + 2.f / 16 * 277.76f, track);
            wait(600);
            EXPECT_EQ(s0().party.playern, 4);
        } else {
            // Level 1 is the roster and level 2 one player's own view. "Confirm" goes up one level
            // at a time, so this page needs two presses: one here and the shared one below.
            EXPECT_EQ(s0().overlay.set3lv(), 1);
            tapAvatar(2);
            wait(600);
            EXPECT_EQ(s0().overlay.set3lv(), 2);
            EXPECT_EQ(s0().overlay.mnow(), 3);
            EXPECT_EQ(alpha("mb7"), 0);
            tapConfirm(600);  // back to the roster first
            EXPECT_EQ(s0().overlay.set3lv(), 1);
            EXPECT_EQ(game.engine.scenes().current(), "s1");
        }

        tapConfirm();
        EXPECT_EQ(game.engine.scenes().current(), "b1");
        EXPECT_EQ(s0().gameGroup->alpha, 1);
        EXPECT_EQ(s0().setbGroup->alpha, 0);
        EXPECT_EQ(s0().shudGroup->alpha, 0);
        EXPECT_FALSE(armed(1));
    }
    // The count changed on the party page seats that many around the bottle.
    EXPECT_EQ(s0().circle.pn.size(), 5u);
    tapTable();
    EXPECT_FALSE(b1().armed());
}

TEST_F(PanelTest, NewPartyResetsTheRosterAndBringsBackTheTitlePageAsAtStart) {
    // An in-game visit to the player page first: New Party must undo its marker.
    tapSetting();
    tapPanelItem(3);
    tapConfirm();
    // pDataName counts from 0 while name() counts from 1, so these are slots 1 and 41. The second
    // lies beyond the seated players, to show that the reset reaches every slot.
    s0().party.pDataName[0] = "ANNA";
    s0().party.pDataName[40] = "BO";
    s0().party.playern = 5;
    s0().party.tdpn = 30;
    s0().pnppupdd();

    tapSetting();
    // A plain tap, so that the layers and the scene are checked before any time passes; the
    // strip's place is checked only after the wait.
    tap(160, 100);  // "New Party"
    EXPECT_EQ(s0().b1tp3Group->alpha, 0);
    EXPECT_EQ(s0().gameGroup->alpha, 0);
    EXPECT_EQ(s0().naGroup->alpha, 0);
    EXPECT_EQ(s0().icGroup->alpha, 0);
    EXPECT_EQ(s0().shudGroup->alpha, 1);
    EXPECT_EQ(game.engine.scenes().current(), "s1");
    EXPECT_EQ(game.ui.caption("slab1"), "Number of Players: 10");
    wait(600);
    // The title page lies one screen to the right of the strip's home, and starting the party
    // brings it from 320 to 0.
    EXPECT_FLOAT_EQ(s0().shudGroup->x, 320);
    for (auto [name, home] : {std::pair{"mb7", 53.f}, std::pair{"mb8", 267.f}}) {
        EXPECT_EQ(alpha(name), 1) << name;
        EXPECT_FLOAT_EQ(x(name), home) << name;
    }
    EXPECT_FALSE(s0().overlay.setst().has_value());
    EXPECT_EQ(s0().overlay.mnow(), 3);
    EXPECT_EQ(s0().party.playern, 10);
    // Of the values changed above, this one outlives a new party; the names and the player count
    // go back.
    EXPECT_EQ(s0().party.tdpn, 30);
    EXPECT_FALSE(s0().party.firstplay);
    for (int slot = 1; slot <= PartyState::kSlots; ++slot)
        EXPECT_EQ(s0().party.name(slot), "PLAYER " + std::to_string(slot));
    // The rebuilt circle keeps the overlay's order: the game layer is no longer on top.
    EXPECT_TRUE(onTop(s0().nbGroup));

    tapStartParty();
    wait(600);
    EXPECT_EQ(s0().overlay.mnow(), 1);
    EXPECT_FLOAT_EQ(s0().shudGroup->x, 0);
    EXPECT_EQ(s0().icGroup->alpha, 1);
    // Ten names and the unused entry at index 0.
    ASSERT_EQ(s0().circle.pnt.size(), 11u);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(s0().circle.pnt[static_cast<size_t>(i)]->text(), "PLAYER " + std::to_string(i));

    tapNext();
    wait(600);
    tapNext();
    wait(600);
    EXPECT_EQ(s0().overlay.mnow(), 3);
    EXPECT_EQ(alpha("slab8"), 0);  // the first-visit hint stays gone
    EXPECT_TRUE(game.ui.isEnabled("mb8"));
    tapAvatar(1);
    wait(600);
    // In the normal flow an avatar tap moves mnow() to 4 and shows "mb7". On a page reopened from
    // the table it stays 3 with the button hidden, so this proves that the earlier visit left no
    // trace.
    EXPECT_EQ(s0().overlay.mnow(), 4);
    EXPECT_EQ(alpha("mb7"), 1);
    EXPECT_NEAR(onScreen(*game.ui.get("mb7")).x, 53, 0.5);
}

TEST_F(PanelTest, NewPartyDuringARevealLeavesNoAvatarOfTheOldCircleOnTheTable) {
    tapTable();
    wait(4000 + 900);
    tapSetting();
    tapNewParty();
    // A reveal brings the chosen avatar onto the table. Left in the table's group, it would remain
    // there after the circle was rebuilt.
    for (const auto& obj : s0().b1Group->children()) EXPECT_EQ(dynamic_cast<Avatar*>(obj.get()), nullptr) << obj->name;
    // The two pieces must stand 80 points outside the 320 point width, one on each side.
    EXPECT_FLOAT_EQ(b1().mbk1->x, -80);
    EXPECT_FLOAT_EQ(b1().mbk2->x, 400);
    EXPECT_FLOAT_EQ(s0().b1tp2Group->y, 150);
    // All ten avatars of the new circle are in their own layer, the chosen seat included.
    EXPECT_EQ(s0().icGroup->numChildren(), 10u);
}

}  // namespace
}  // namespace kal
