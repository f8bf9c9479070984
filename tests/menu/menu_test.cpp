#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Display.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

using test::GameFixture;

// A game opened through the splash; `toMenu` waits until the menu's zoom is over.
struct MenuPath : GameFixture {
    explicit MenuPath(bool toMenu = true) : GameFixture(false) {
        game.start(1);
        if (toMenu) wait(Splash::kShowMs + Splash::kZoomMs + 100);
    }
    const std::string& scene() { return engine.scenes().current(); }
    void tapSpin() { tap(160, 300); }
    void tapMoreGames() { tap(160, 420); }
};

TEST(MenuPathTest, TheSplashShowsThenZoomsIntoTheMenu) {
    MenuPath f{false};
    EXPECT_EQ(f.scene(), "loading");
    auto splash = f.game.loading.picture;
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->file, "Default.png");
    EXPECT_EQ(splash->x, 160);
    EXPECT_EQ(splash->y, 240);
    EXPECT_FALSE(f.game.s0.loaded());

    f.wait(Splash::kShowMs - 1);
    EXPECT_EQ(f.scene(), "loading");
    f.wait(1);
    EXPECT_EQ(f.scene(), "menu");
    auto menu = f.engine.scenes().view("menu");
    f.wait(Splash::kZoomMs / 2);
    EXPECT_LT(menu->xScale, 1);  // still growing in
    EXPECT_TRUE(f.engine.scenes().view("loading")->isVisible);
    f.wait(Splash::kZoomMs / 2 + 100);
    EXPECT_EQ(menu->xScale, 1);
    EXPECT_EQ(menu->alpha, 1);
    EXPECT_FALSE(f.engine.scenes().view("loading")->isVisible);
    EXPECT_FALSE(f.game.s0.loaded());
}

TEST(MenuPathTest, TheMenuShowsTheMovingBackdropTitleAndButtons) {
    MenuPath f;
    AnimatedBackdrop& b = f.game.menu.piece;
    ASSERT_TRUE(b.built());
    auto menu = f.engine.scenes().view("menu");
    EXPECT_EQ(menu->child(0), b.mapback);
    EXPECT_EQ(f.engine.stage().children().back(), b.BC);
    f.wait(500);
    EXPECT_NEAR(b.MyText1->y, 240 - 144 * std::fabs(std::sin(f.engine.now() / 700.0)), 0.01);

    auto title = f.game.menu.title;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "KALOVRA");
    EXPECT_EQ(title->parent(), menu.get());
    EXPECT_EQ(title->x, 160);
    EXPECT_EQ(title->y, 140);
    EXPECT_FLOAT_EQ(title->xScale, 1.6f);

    struct Case {
        const char* name;
        const char* caption;
        float y;
    };
    for (const Case& c : {Case{"mb1", "Let's Spin!!!", 300}, Case{"mb3", "More Games", 420}}) {
        auto w = f.game.ui.get<ui::Button>(c.name);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->caption(), c.caption);
        EXPECT_EQ(w->parent(), menu.get());
        EXPECT_EQ(w->x, 160) << c.name;
        EXPECT_EQ(w->y, c.y) << c.name;
        EXPECT_EQ(w->width(), 190) << c.name;
    }
}

TEST(MenuPathTest, TheShippedSwitchNeverShowsTheSplashOrTheMenu) {
    for (int startSwitch : {2, 0}) {
        GameFixture f{false};
        f.game.start(startSwitch);
        f.wait(6000);
        EXPECT_EQ(f.engine.scenes().current(), "s1") << startSwitch;
        EXPECT_EQ(f.engine.scenes().view("loading")->numChildren(), 0u) << startSwitch;
        EXPECT_EQ(f.engine.scenes().view("menu")->numChildren(), 0u) << startSwitch;
        EXPECT_FALSE(f.game.menu.piece.built()) << startSwitch;
        EXPECT_FALSE(f.game.ui.has("mb1")) << startSwitch;
    }
}

TEST(MenuPathTest, PressesOfLetsSpinLessThan50msApartChangeTheSceneOnce) {
    struct Case {
        long long gap;
        bool secondActs;
    };
    for (const Case& c : {Case{1, false}, Case{30, false}, Case{49, false}, Case{50, true}, Case{400, true}}) {
        MenuPath f;
        f.game.menu.dispatch(1);
        ASSERT_EQ(f.scene(), "s1") << c.gap;
        // Back on the menu by hand, so a second change would show.
        f.engine.scenes().change("menu", Transition::Fade, 0);
        f.wait(c.gap);
        f.game.menu.dispatch(1);
        EXPECT_EQ(f.scene(), c.secondActs ? "s1" : "menu") << "second press " << c.gap << " ms later";
    }
}

TEST(MenuPathTest, MoreGamesOpensTheAboutPageOverTheMenuAndBackClosesIt) {
    MenuPath f;
    const size_t menuObjects = f.engine.scenes().view("menu")->numChildren();
    auto& about = f.game.menu.about;
    EXPECT_FALSE(about.isOpen());
    f.tapMoreGames();
    f.wait(100);
    EXPECT_TRUE(about.isOpen());
    EXPECT_EQ(f.engine.stage().children().back(), about.group) << "over the menu and its cover";
    EXPECT_EQ(f.scene(), "menu");
    EXPECT_FALSE(f.game.s0.loaded());
    EXPECT_EQ(f.engine.scenes().view("menu")->numChildren(), menuObjects);
    EXPECT_TRUE(f.consoleHas("menu 3"));
    EXPECT_EQ(f.soundsOf("snd_button.mp3"), 1u);
    EXPECT_EQ(f.soundsOf("snd_release.mp3"), 1u);
    f.tapSpin();  // under the page: nothing
    f.wait(100);
    EXPECT_FALSE(f.consoleHas("menu 1"));
    f.tap(160, 451);  // the page's Back
    f.wait(100);
    EXPECT_FALSE(about.isOpen());

    // A real tap takes longer than the guard, so Let's Spin!!! still acts right after.
    f.tapSpin();
    EXPECT_TRUE(f.consoleHas("menu 1"));
    EXPECT_EQ(f.scene(), "s1");
}

// About's Back (y 431 to 471) lies over the menu's "More Games" (400 to 440): the second
// tap of a double tap on Back lands on More Games once the page has gone.
TEST(MenuPathTest, ASecondTapWhereBackWasReopensAboutOnlyWellAfterItClosed) {
    struct Case {
        long long gap;  // from Back's release to the next press
        long long hold;
        bool reopens;
    };
    for (const Case& c : {Case{30, 50, false}, Case{150, 50, false}, Case{399, 50, false}, Case{200, 600, false},
                          Case{400, 50, true}, Case{1000, 50, true}}) {
        MenuPath f;
        f.tapMoreGames();
        f.wait(600);
        ASSERT_TRUE(f.game.menu.about.isOpen());
        f.tap(160, 436);
        ASSERT_FALSE(f.game.menu.about.isOpen());
        f.wait(c.gap);
        f.tap(160, 436, c.hold);
        EXPECT_EQ(f.game.menu.about.isOpen(), c.reopens) << c.gap << " ms after Back, held " << c.hold;
    }
}

// "Start Party" comes up where "Let's Spin!!!" was (y 300): the overlay's dispatcher opens
// 570 ms after Let's Spin, so a double tap does not start the party past the title page.
TEST(MenuPathTest, ADoubleTapOnLetsSpinStopsAtTheTitlePage) {
    struct Case {
        long long gap;
        int page;
    };
    for (const Case& c : {Case{100, 0}, Case{400, 0}, Case{600, 1}}) {
        MenuPath f;
        f.tapSpin();
        f.wait(c.gap);
        f.tapSpin();
        f.wait(600);
        EXPECT_EQ(f.scene(), "s1") << c.gap;
        EXPECT_EQ(f.game.s0.overlay.mnow(), c.page) << "second tap " << c.gap << " ms after Let's Spin";
    }
}

TEST(MenuPathTest, LetsSpinLeadsToTheSameOverlayAsANormalStart) {
    MenuPath f;
    f.tapSpin();
    f.wait(1100);
    GameFixture normal;
    normal.wait(1100);

    EXPECT_EQ(f.scene(), "s1");
    kal::Setup& s0 = f.game.s0;
    ASSERT_TRUE(s0.loaded());
    EXPECT_EQ(s0.sGroup->alpha, 1);
    EXPECT_EQ(s0.shudGroup->x, 320);  // the title page
    EXPECT_EQ(s0.overlay.mnow(), 0);
    EXPECT_EQ(s0.party.playern, 10);
    EXPECT_EQ(s0.party.pDataName[0], "PLAYER 1");
    EXPECT_EQ(s0.party.pDataName[99], "PLAYER 100");
    EXPECT_EQ(f.game.state(), normal.game.state());
    EXPECT_EQ(f.engine.scenes().view("s1")->alpha, 1);

    // The menu's cover stays beneath the overlay; the default backdrop's lies on top.
    auto& stage = f.engine.stage().children();
    auto at = [&](const ObjectPtr& o) { return std::find(stage.begin(), stage.end(), o) - stage.begin(); };
    EXPECT_LT(at(f.game.menu.piece.BC), at(s0.sGroup));
    EXPECT_EQ(stage.back(), f.game.s1.piece.BC);

    // The title page works as at a normal start.
    f.tapStartParty();
    f.wait(600);
    EXPECT_EQ(s0.overlay.mnow(), 1);
    EXPECT_EQ(s0.shudGroup->x, 0);
}

}  // namespace
}  // namespace kal
