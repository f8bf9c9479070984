/*
 * Drives the setup pages by taps at screen coordinates and checks what the overlay does with them:
 * which page it is on, where the strip of pages stands, which widgets answer. A tap on a page
 * button has two gates to pass. For the first 500 ms of a slide a blocker takes the touch before
 * any button sees it, and a slightly longer guard in the dispatcher then drops a command whose
 * button did react. Many tests therefore choose their waits to land inside or beyond one of these.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "setup/Avatar.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

using test::GameFixture;

// Deriving from the game fixture as well puts its taps, waits, engine and game directly in the
// scope of each test, and each test starts with a new game.
struct OverlayTest : ::testing::Test, GameFixture {
    // Follows the page number as 320 - 320 * mnow() once settled: 320 on the title page, 0 on page
    // 1, -640 on page 3.
    float strip() const { return game.s0.shudGroup->x; }
    int mnow() const { return game.s0.overlay.mnow(); }
    bool enabled(const char* name) { return game.ui.isEnabled(name); }
    // Title page to page 1, settled.
    void toThemePage() {
        wait(1100);
        tapStartParty();
        // Outlasts the blocker and the dispatcher's guard, so a test's next tap counts.
        wait(600);
    }
};

TEST_F(OverlayTest, StartsOnTheTitlePageAndStartPartyFadesTheCircleIn) {
    wait(1100);
    EXPECT_EQ(strip(), 320);
    EXPECT_EQ(game.s0.icGroup->alpha, 0);
    tapStartParty();
    wait(600);
    EXPECT_EQ(mnow(), 1);
    EXPECT_EQ(strip(), 0);
    EXPECT_EQ(game.s0.icGroup->alpha, 1);
    EXPECT_EQ(game.s0.naGroup->alpha, 1);
    tapBack();
    wait(600);
    EXPECT_EQ(mnow(), 0);
    EXPECT_EQ(strip(), 320);
    EXPECT_EQ(game.s0.icGroup->alpha, 0);
}

TEST_F(OverlayTest, PageButtonsStayPutOnScreenWhileThePagesSlide) {
    toThemePage();
    auto back = game.ui.get("mb7");
    for (int i = 0; i < 2; ++i) {
        tapNext();
        // Samples 20 * 33 = 660 ms, the whole slide and past both guards, so the second round's
        // Next is accepted too.
        for (int step = 0; step < 20; ++step) {
            wait(33);
            // The strip travels 320 during each slide, so the button has to be moved against it in
            // step, not just put right at the end.
            EXPECT_NEAR(back->screenBounds().left + back->screenBounds().width() / 2, 53, 0.01);
        }
    }
    EXPECT_EQ(mnow(), 3);
    EXPECT_EQ(strip(), -640);
}

// The About page's Back (y 431 to 471) overlaps the title page's "More Games" (400 to 440).
TEST_F(OverlayTest, ADoubleTapOnTheAboutPagesBackLeavesItClosed) {
    wait(1100);
    tap(160, 420);  // More Games
    ASSERT_TRUE(game.s0.about.isOpen());
    wait(600);
    tap(160, 436);
    // Falls within both buttons' heights with no wait since the first tap closed the page, so it
    // would reopen the page if "More Games" took it.
    tap(160, 436);
    EXPECT_FALSE(game.s0.about.isOpen());
    wait(600);
    tap(160, 420);
    EXPECT_TRUE(game.s0.about.isOpen());
}

// A press the system takes away (the window losing focus mid-press) is no tap: the page
// stays, and the next real tap acts at once.
TEST_F(OverlayTest, APressCancelledOnStartPartyLeavesTheTitlePage) {
    wait(1100);
    down(160, 300);
    wait(300);
    engine.touchEvent(TouchPhase::Cancelled, 0, 160, 300);
    wait(600);
    EXPECT_EQ(mnow(), 0);
    EXPECT_EQ(strip(), 320);
    EXPECT_FALSE(consoleHas("Start Party"));
    tapStartParty();
    wait(600);
    EXPECT_EQ(mnow(), 1);
}

// The info pages are made when first opened; a dump before that still shows them whole.
TEST_F(OverlayTest, TheInfoPagesAreFilledWhenFirstOpenedOrDumped) {
    auto names = [](const Group& g) {
        std::vector<std::string> out;
        for (const auto& c : g.children()) out.push_back(c->name);
        return out;
    };
    const std::vector<std::string> about = {"aboutGroupVeil", "aboutGroupBar", "aboutGroupTitle", "aboutGroupBox",
                                            "aboutGroupLines", "aboutGroupScroll", "aboutGroupBack"};
    InfoPage& page = game.s0.about;
    ASSERT_TRUE(page.group);
    // The group exists from the start, but its children and lines do not.
    EXPECT_TRUE(page.group->children().empty());
    EXPECT_TRUE(page.lines.empty());
    wait(1100);
    tap(160, 420);  // More Games
    ASSERT_TRUE(page.isOpen());
    EXPECT_EQ(names(*page.group), about);
    EXPECT_EQ(page.lines.size(), 15u);
    EXPECT_EQ(page.lines.front()->text(), "Kalovra 1.0");

    GameFixture other;
    InfoPage& help = other.game.s0.help;
    EXPECT_TRUE(help.group->children().empty());
    // The first call fills the page and returns JSON, the second turns that into text. The
    // emptiness check above has to come before it.
    const std::string dumped = other.game.dump().dump();
    EXPECT_EQ(help.group->children().size(), 7u);
    EXPECT_EQ(help.lines.size(), 29u);
    EXPECT_FLOAT_EQ(help.maxScroll(), 229);
    EXPECT_FALSE(help.isOpen()) << "dumping does not open it";
    EXPECT_NE(dumped.find("Spinning the bottle"), std::string::npos);
}

TEST_F(OverlayTest, TwoTapsOnNext300msApartMoveOnePage) {
    toThemePage();
    tapNext();
    wait(300);
    // At 300 ms the blocker is still up. Had this tap counted, the strip would end at -640.
    tapNext();
    wait(1000);
    EXPECT_EQ(mnow(), 2);
    EXPECT_EQ(strip(), -320);
}

TEST_F(OverlayTest, ATapPastTheBlockerButInsideTheDebouncePlaysButChangesNothing) {
    toThemePage();
    tapNext();  // accepted: the slide and both guards start now
    // Counted after the accepted tap, so that tap's own sound is left out.
    const size_t presses = soundsOf("snd_button.mp3");
    wait(510);
    tap(267, 463, 20);  // from 510 to 530: the blocker is gone, the dispatcher still closed
    // The button sounds before the dispatcher decides, so a dropped command is still heard.
    EXPECT_EQ(soundsOf("snd_button.mp3"), presses + 1);
    wait(1000);
    EXPECT_EQ(mnow(), 2);
    EXPECT_TRUE(consoleHas("wtouch 8"));
    wait(600);
    tapNext();  // long after both guards
    wait(600);
    EXPECT_EQ(mnow(), 3);
}

TEST_F(OverlayTest, TouchesWhileTheBlockerIsUpReachNoButton) {
    toThemePage();
    tapNext();
    const size_t before = engine.soundLog().size();
    wait(100);
    tapNext();
    // Unlike the tap at 510 ms, this one never gets as far as the button, so there is no sound
    // either.
    EXPECT_EQ(engine.soundLog().size(), before);
}

TEST_F(OverlayTest, APressThatLeavesTheButtonStillRunsItsCommand) {
    toThemePage();
    down(267, 463);
    // The touch stays with the button it began on, wherever the finger lifts.
    move(150, 200);
    up(150, 200);
    wait(600);
    EXPECT_EQ(mnow(), 2);
}

TEST_F(OverlayTest, TheFirstVisitOfThePlayerPageIsLockedUntilOK) {
    toThemePage();
    tapNext();
    wait(600);
    tapNext();
    wait(600);
    EXPECT_EQ(mnow(), 3);
    // Already cleared on arrival, before OK is tapped.
    EXPECT_FALSE(game.s0.party.firstplay);
    for (const char* b : {"mb7", "mb8", "mb10", "mb11"}) EXPECT_FALSE(enabled(b)) << b;
    EXPECT_FALSE(game.s0.circle.pn[1]->onTouch);
    tapNext();  // disabled: swallowed without a sound
    wait(600);
    EXPECT_EQ(mnow(), 3);
    tap(160, 260);  // OK
    wait(600);
    for (const char* b : {"mb7", "mb8", "mb10", "mb11"}) EXPECT_TRUE(enabled(b)) << b;
    EXPECT_TRUE(game.s0.circle.pn[1]->onTouch);
    // Back and Next keep their page-3 places through later changes by name.
    EXPECT_EQ(game.ui.get("mb7")->x, 693);
    // With the strip at -640 this is 907 - 640 = 267 on screen, where Next is tapped; Back's 693
    // gives 53.
    EXPECT_EQ(game.ui.get("mb8")->x, 907);

    // Later arrivals arm the avatars at once; leaving for page 2 disarms them.
    tapBack();
    wait(600);
    EXPECT_FALSE(game.s0.circle.pn[1]->onTouch);
    tapNext();
    wait(600);
    EXPECT_TRUE(game.s0.circle.pn[1]->onTouch);
}

TEST_F(OverlayTest, AfterBackFromThePlayerPageAnAvatarDoesNothing) {
    reachPlayerPage();
    tapBack();
    wait(600);
    auto avatar = game.s0.circle.pn[1];
    const float scale = avatar->xScale;
    // The circle stays on show outside page 3, so only the removed touch handler keeps this tap
    // from acting.
    tap(avatar->x, avatar->y);
    EXPECT_FLOAT_EQ(avatar->xScale, scale);
    EXPECT_FALSE(avatar->onTouch);
}

TEST_F(OverlayTest, NextOnThePlayerPageStartsTheParty) {
    reachPlayerPage();
    tapNext();
    EXPECT_EQ(game.s0.shudGroup->alpha, 0);
    EXPECT_EQ(game.s0.gameGroup->alpha, 1);
    EXPECT_EQ(engine.scenes().current(), "b1");
    // Starting the party leaves the page number at 3.
    EXPECT_EQ(mnow(), 3);
    EXPECT_FALSE(game.s0.circle.pn[1]->onTouch);
}

TEST_F(OverlayTest, CommandsWithoutActionOnlyCloseTheDispatcher) {
    toThemePage();
    for (int id : {14, 15, 16, 17}) {
        game.s0.wtouch(id);
        EXPECT_FALSE(game.s0.overlay.wtct) << id;
        // Besides letting the guard reopen, this keeps the next id from arriving while the
        // dispatcher is closed.
        wait(570);
        EXPECT_TRUE(game.s0.overlay.wtct) << id;
    }
    EXPECT_EQ(mnow(), 1);
}

TEST_F(OverlayTest, UnknownWidgetNamesAreReportedNotFatal) {
    game.ui.setEnabled("mb99", false);
    EXPECT_FALSE(engine.console().lines().empty());
}

}  // namespace
}  // namespace kal
