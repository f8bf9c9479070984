#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DisplayObject.h"
#include "setup/Avatar.h"
#include "setup/PlayerCircle.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

// A party reaches the table as players get there; helpers tap what a player would.
struct AimTest : ::testing::Test, test::GameFixture {
    kal::Setup& s0() { return game.s0; }
    kal::Table& b1() { return game.b1; }
    void command(float x, float y, long long settle = 600) {
        tap(x, y);
        wait(settle);
    }
    void reachTable() {
        reachPlayerPage();
        command(267, 463);  // the party starts
        wait(400);
    }
    void tapSetting() { command(273, 461); }
    Vec2 centreOf(const DisplayObject& obj) {
        Rect r = obj.screenBounds();
        return {r.left + r.width() / 2, r.top + r.height() / 2};
    }
    Vec2 avatarAt(int i) { return centreOf(*s0().circle.pn.at(static_cast<size_t>(i))); }
    bool spun() { return b1().pped.has_value(); }
    int commands(const std::string& word) {
        int n = 0;
        for (const auto& l : engine.console().lines()) n += l == word;
        return n;
    }
};

// A table left for a setup page or a new party takes no spin from a quick second tap
// while it fades out, and comes back clean.
TEST(Aim, ATableBeingLeftTakesNoSpin) {
    for (float itemY : {100.f, 140.f, 180.f, 220.f}) {
        SCOPED_TRACE("panel item at y " + std::to_string(itemY));
        test::GameFixture g;
        g.reachPlayerPage();
        g.tap(267, 463);
        g.wait(1000);
        g.tap(273, 461);
        g.wait(600);
        g.tap(160, itemY, 30);
        EXPECT_FALSE(g.game.b1.armed()) << "the exit step leaves the surface disarmed";
        for (long long gap : {40, 150, 300}) {
            g.wait(gap);
            g.tap(30, 470, 20);  // a corner no page control covers
        }
        g.wait(6000);
        EXPECT_FALSE(g.game.b1.pped.has_value());
        for (const auto& c : g.game.s0.b1Group->children())
            EXPECT_EQ(std::dynamic_pointer_cast<Avatar>(c), nullptr) << "no lifted avatar";
    }
}

// The in-game panel's page slides hold the same blocker as the setup flow's slides.
TEST_F(AimTest, PanelPageSlidesRaiseTheInputBlocker) {
    reachTable();
    for (float itemY : {140.f, 180.f, 220.f, 100.f}) {  // "New Party" last: it leaves the table
        SCOPED_TRACE("panel item at y " + std::to_string(itemY));
        tapSetting();
        tap(160, itemY, 30);
        wait(100);
        EXPECT_FLOAT_EQ(s0().covnb->alpha, 0.01f);
        EXPECT_EQ(s0().sGroup->children().back(), s0().nbGroup);
        wait(450);
        EXPECT_FLOAT_EQ(s0().covnb->alpha, 0);
        wait(500);
        if (itemY > 110) command(240, 463, 1200);  // "Confirm" back to the table
    }
}

// What the slides carried past used to take the finger: the count slider under "New Party",
// an avatar under "Player Edit".
TEST_F(AimTest, NothingPassingUnderAPanelSlideTakesTheFinger) {
    reachTable();
    tapSetting();
    command(160, 180);  // "Party Setting"
    command(240, 463, 1200);
    tapSetting();
    tap(160, 100, 30);  // "New Party" slides from page 2 back to the title page
    wait(60);
    down(300, 130);  // where the count slider passes
    wait(40);
    move(60, 130);
    wait(30);
    up(60, 130);
    wait(1000);
    EXPECT_EQ(s0().party.playern, 10);

    command(160, 300);  // "Start Party"
    command(267, 463);
    command(267, 463);
    command(267, 463, 1500);  // the table again
    tapSetting();
    tap(160, 220, 30);  // "Player Edit"
    wait(150);
    Vec2 at = avatarAt(4);
    tap(at.x, at.y, 30);
    wait(1000);
    EXPECT_FLOAT_EQ(s0().shudGroup->x, -640) << "the strip rests on the player page";
    EXPECT_FALSE(s0().overlay.set3lv() == 2);
}

// Starting the party puts the table's bars on screen while the blocker is still up: the
// blocker stays above them.
TEST_F(AimTest, TheBlockerStaysOverTheTableBarsAsThePartyStarts) {
    reachPlayerPage();
    tap(267, 463);
    auto sound = game.ui.get<ui::Switch>("SWITCHs");
    ASSERT_TRUE(sound);
    const bool before = sound->isOn();
    wait(150);
    Vec2 at = centreOf(*sound);
    tap(at.x + 40, at.y);
    wait(100);
    tap(273, 461);  // "Setting"
    EXPECT_EQ(s0().sGroup->children().back(), s0().nbGroup);
    EXPECT_EQ(sound->isOn(), before);
    EXPECT_EQ(commands("Setting"), 0);
    wait(1000);
    tapSetting();
    EXPECT_EQ(commands("Setting"), 1) << "after the blocker the bar answers";
}

// A second tap inside the dispatcher's guard lands on what the first one uncovered: it
// must not act there.
TEST_F(AimTest, ADoubleTapActsOnce) {
    reachTable();
    tapSetting();
    tap(160, 416);  // the panel's "Back"
    wait(120);
    tap(160, 416);  // now over the bare table
    wait(6000);
    EXPECT_FALSE(spun());
    tap(160, 416);  // once the guard is open the table spins
    wait(100);
    EXPECT_TRUE(spun());
}

TEST_F(AimTest, ADoubleTapInDeleteModeDeletesOnePlayer) {
    reachPlayerPage();
    command(53, 426);  // "Delete"
    Vec2 at = avatarAt(3);
    tap(at.x, at.y);
    wait(120);
    tap(at.x, at.y);  // the circle has closed up under the finger
    wait(800);
    EXPECT_EQ(s0().party.playern, 9);
    tap(at.x, at.y);
    wait(100);
    EXPECT_EQ(s0().party.playern, 8) << "once the guard is open the next tap deletes";
}

// An avatar's press is judged against the avatar as drawn, not its full-size picture.
TEST_F(AimTest, AnAvatarActsOnlyUnderTheFingerAsDrawn) {
    reachPlayerPage();
    struct Case {
        float dx;
        bool acts;
    };
    // Drawn at 0.28 of 256 and enlarged by a fifth while pressed: 43 points either side.
    for (Case c : {Case{0, true}, Case{40, true}, Case{47, false}, Case{100, false}}) {
        SCOPED_TRACE("lifted " + std::to_string(c.dx) + " right of the centre");
        command(53, 426);  // "Delete"
        const int before = s0().party.playern;
        Vec2 at = avatarAt(1);
        down(at.x, at.y);
        wait(40);
        move(at.x + c.dx, at.y);
        wait(40);
        up(at.x + c.dx, at.y);
        wait(600);
        EXPECT_EQ(s0().party.playern, c.acts ? before - 1 : before);
        command(53, 426);  // "Cancel"
    }
}

// Touches outside 320 by 480 reach nothing, and nothing parked off its page answers.
TEST(Aim, EdgesAndBarsReachNothingHidden) {
    struct Case {
        const char* where;
        int page;  // 0 title after "New Party", 2 party settings, 4 player edit
        float x, y;
    };
    for (Case c : {Case{"last column after New Party", 0, 319.7f, 463}, Case{"right bar after New Party", 0, 330, 463},
                   Case{"right edge of page 2", 2, 319.7f, 426}, Case{"left bar on page 2", 2, -0.5f, 463},
                   Case{"left edge of the edit page", 4, 0.2f, 426}, Case{"below the screen", 2, 160, 490}}) {
        SCOPED_TRACE(c.where);
        test::GameFixture g;
        g.reachPlayerPage();
        if (c.page == 0) {
            g.tap(267, 463);
            g.wait(1000);
            g.tap(273, 461);
            g.wait(600);
            g.tap(160, 100);
        } else if (c.page == 2) {
            g.tap(53, 463);
        } else {
            Rect r = g.game.s0.circle.pn.at(2)->screenBounds();
            g.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        g.wait(1500);
        const float strip = g.game.s0.shudGroup->x;
        const int count = g.game.s0.party.playern;
        const size_t lines = g.engine.console().lines().size();
        g.tap(c.x, c.y);
        g.wait(1000);
        EXPECT_EQ(g.game.s0.shudGroup->x, strip);
        EXPECT_EQ(g.game.s0.party.playern, count);
        EXPECT_EQ(g.game.ui.caption("mb10"), "Delete");
        EXPECT_EQ(g.engine.console().lines().size(), lines) << g.engine.console().lines().back();
    }
}

// A press on an avatar belongs to one finger, and ends cleanly when the avatars go inert
// under it.
TEST_F(AimTest, AnAvatarPressBelongsToOneFingerAndLetsGoWhenDisarmed) {
    reachPlayerPage();
    Vec2 at = avatarAt(3);
    auto& a = *s0().circle.pn.at(3);
    engine.touchEvent(TouchPhase::Began, 0, at.x, at.y);
    engine.touchEvent(TouchPhase::Began, 1, at.x, at.y);  // a second finger on it
    engine.touchEvent(TouchPhase::Ended, 1, at.x, at.y);
    EXPECT_NEAR(a.xScale, 0.336f, 1e-5) << "enlarged once";
    EXPECT_EQ(s0().overlay.mnow(), 3) << "the second finger opened nothing";
    engine.touchEvent(TouchPhase::Ended, 0, at.x, at.y);
    EXPECT_NEAR(a.xScale, 0.28f, 1e-5);
    EXPECT_EQ(s0().overlay.mnow(), 4) << "the first finger's tap counts";
    wait(600);
    command(53, 463);  // Back to the player page

    engine.touchEvent(TouchPhase::Began, 0, at.x, at.y);
    engine.touchEvent(TouchPhase::Began, 1, 53, 463);  // Back with another finger
    engine.touchEvent(TouchPhase::Ended, 1, 53, 463);
    wait(600);
    EXPECT_EQ(s0().overlay.mnow(), 2);
    EXPECT_NEAR(a.xScale, 0.28f, 1e-5) << "the avatars went inert under the finger";
    EXPECT_FALSE(a.active);
    engine.touchEvent(TouchPhase::Ended, 0, at.x, at.y);
    EXPECT_EQ(s0().overlay.mnow(), 2);
}

// Back held by one finger while another opens the keyboard: leaving the edit page takes
// the keyboard with it.
TEST_F(AimTest, LeavingTheEditPageClosesAKeyboardOpenedMeanwhile) {
    reachPlayerPage();
    Vec2 at = avatarAt(2);
    command(at.x, at.y);
    ASSERT_EQ(s0().overlay.mnow(), 4);
    Vec2 bar = centreOf(*game.ui.get("namebar"));
    engine.touchEvent(TouchPhase::Began, 0, 53, 463);  // Back
    engine.touchEvent(TouchPhase::Began, 1, bar.x, bar.y);
    engine.touchEvent(TouchPhase::Ended, 1, bar.x, bar.y);
    ASSERT_TRUE(s0().keyboard.keyhere);
    engine.touchEvent(TouchPhase::Ended, 0, 53, 463);
    wait(600);
    EXPECT_EQ(s0().overlay.mnow(), 3);
    EXPECT_FALSE(s0().keyboard.keyhere);
    EXPECT_FLOAT_EQ(s0().covnbm->alpha, 0);
}

// A finger held on Back or Confirm while another opens a player's edit page: its release
// lands inside the page's own guard and does nothing, so the pages never end up between
// places (the circle slid the wrong way, the strip a page short).
TEST_F(AimTest, AButtonHeldWhileAnAvatarOpensTheEditPageActsOnNothing) {
    struct Case {
        bool inGame;
        float x, y;  // Back in the setup flow, Confirm on the in-game player page
    };
    for (Case c : {Case{false, 53, 463}, Case{true, 240, 463}}) {
        SCOPED_TRACE(c.inGame ? "in game" : "setup flow");
        test::GameFixture g;
        g.reachPlayerPage();
        if (c.inGame) {
            g.tap(267, 463);
            g.wait(1000);
            g.tap(273, 461);
            g.wait(600);
            g.tap(160, 220);  // "Player Edit"
            g.wait(1200);
        }
        Rect r = g.game.s0.circle.pn.at(1)->screenBounds();
        const float ax = (r.left + r.right) / 2, ay = (r.top + r.bottom) / 2;
        g.engine.touchEvent(TouchPhase::Began, 0, c.x, c.y);
        g.engine.touchEvent(TouchPhase::Began, 1, ax, ay);
        g.wait(30);
        g.engine.touchEvent(TouchPhase::Ended, 1, ax, ay);
        g.wait(200);
        g.engine.touchEvent(TouchPhase::Ended, 0, c.x, c.y);
        g.wait(1500);
        EXPECT_FLOAT_EQ(g.game.s0.shudGroup->x, -960) << "the edit page shows";
        EXPECT_FLOAT_EQ(g.game.s0.icGroup->x, -370);
        EXPECT_FLOAT_EQ(g.game.s0.bcovGroup->x, -320);
    }
}

// The count slider held by one finger while another taps Next: its release rebuilds the
// circle on the player page, and the new avatars answer there like the old ones did.
TEST_F(AimTest, ACircleRebuiltOnThePlayerPageKeepsItsAvatarsArmed) {
    reachPlayerPage();
    command(53, 463);  // back to the party settings page
    Rect r = game.ui.get("playernslider")->screenBounds();
    const float y = (r.top + r.bottom) / 2;
    engine.touchEvent(TouchPhase::Began, 0, r.left + 4, y);
    engine.touchEvent(TouchPhase::Moved, 0, r.right - 4, y);
    engine.touchEvent(TouchPhase::Began, 1, 267, 463);  // Next
    engine.touchEvent(TouchPhase::Ended, 1, 267, 463);
    wait(700);
    ASSERT_EQ(s0().overlay.mnow(), 3);
    engine.touchEvent(TouchPhase::Ended, 0, r.right - 4, y);
    ASSERT_EQ(s0().party.playern, 18);
    for (int i = 1; i <= 18; ++i) EXPECT_TRUE(static_cast<bool>(s0().circle.pn.at(static_cast<size_t>(i))->onTouch)) << i;
}

}  // namespace
}  // namespace kal
