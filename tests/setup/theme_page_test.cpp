/*
 * Plays the theme page by touch and checks which backdrop scene is current, how its fade runs and
 * which icon stays selected. The fixture's constructor takes a fresh game from launch to the theme
 * page, so a test body starts with s1 showing. Time moves through wait, so the lengths of the
 * waits decide which moment of a fade is looked at. The last test builds a game of its own for
 * each icon and plays on to the table, borrowing only the icon positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Display.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

using test::GameFixture;

struct ThemePageTest : ::testing::Test, GameFixture {
    ThemePageTest() {
        wait(1100);
        tapStartParty();
        wait(600);
    }
    // The bar's five equal slots along the bottom, above Back and Next.
    static float iconX(int k) { return 64.f * static_cast<float>(k - 1) + 32; }
    static constexpr float kIconY = 424;
    const std::string& scene() { return engine.scenes().current(); }
    Group& view(const std::string& name) { return *engine.scenes().view(name); }
    ui::IconBar& bar() { return *game.ui.get<ui::IconBar>("BAR1"); }
    // Children later in the stage's list lie above earlier ones, so the overlay must have the
    // higher index. It must also be opaque and at x 0, where page 1 of the strip rests.
    bool overlayOnTop() {
        const auto& stage = engine.stage().children();
        auto at = [&](const ObjectPtr& o) { return std::find(stage.begin(), stage.end(), o) - stage.begin(); };
        return game.s0.sGroup->alpha == 1 && game.s0.shudGroup->x == 0 &&
               at(game.s0.sGroup) > at(engine.scenes().layer());
    }
    // Searching backwards from position 0 can match only at the start, so a line that mentions
    // ERROR further in does not count.
    bool anyError() const {
        const auto& lines = engine.console().lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("ERROR", 0) == 0; });
    }
};

TEST_F(ThemePageTest, EachIconFadesToItsBackdropUnderTheOverlay) {
    ASSERT_EQ(scene(), "s1");
    EXPECT_EQ(bar().selected(), 1);
    // The order starts away from s1 and returns to it, so each press really changes the scene.
    // Only the first entry names std::pair; that fixes the element type for the rest.
    for (auto [k, to] : {std::pair{3, "s3"}, {2, "s2"}, {4, "s4"}, {1, "s1"}}) {
        // A copy is needed: scene() returns a reference, and the press below changes the current
        // scene.
        const std::string from = scene();
        const size_t clicks = soundsOf("snd_switch.mp3");
        down(iconX(k), kIconY);
        // The press acts as the finger goes down.
        EXPECT_EQ(scene(), to);
        EXPECT_EQ(bar().selected(), k);
        EXPECT_EQ(soundsOf("snd_switch.mp3"), clicks + 1);
        wait(50);
        EXPECT_GT(view(to).alpha, 0) << to;
        EXPECT_LT(view(to).alpha, 1) << to << " fades in over 100 ms";
        up(iconX(k), kIconY);
        wait(100);  // the fade starts on the frame after the press
        EXPECT_EQ(view(to).alpha, 1) << to;
        EXPECT_FALSE(view(from).isVisible) << from << " is gone after the fade";
        EXPECT_TRUE(overlayOnTop()) << to;
        EXPECT_TRUE(consoleHas("BAR1 " + std::to_string(k)));
    }
    EXPECT_FALSE(anyError());
}

TEST_F(ThemePageTest, QuickPressesStartAFreshFadeEach) {
    // The second press comes 40 ms after the first (20 held, 20 waited), inside the 100 ms fade to
    // s2. When s4 is checked its own fade is at most 20 ms old, so it can't be opaque yet.
    tap(iconX(2), kIconY, 20);
    wait(20);
    tap(iconX(4), kIconY, 20);
    EXPECT_EQ(scene(), "s4");
    EXPECT_LT(view("s4").alpha, 1);
    wait(150);
    EXPECT_EQ(view("s4").alpha, 1);
    EXPECT_FALSE(view("s2").isVisible);
    EXPECT_FALSE(view("s1").isVisible);
    EXPECT_EQ(bar().selected(), 4);
}

TEST_F(ThemePageTest, TheFifthIconShowsABackdropOfItsOwn) {
    tap(iconX(3), kIconY);
    wait(200);
    down(iconX(5), kIconY);
    // Read while the finger is still down; held() is about the press, selected() below about the
    // choice it leaves.
    EXPECT_EQ(bar().held(), 5) << "the press still shows";
    up(iconX(5), kIconY);
    wait(200);
    EXPECT_EQ(scene(), "s5");
    EXPECT_TRUE(view("s5").isVisible);
    EXPECT_FALSE(view("s3").isVisible);
    EXPECT_EQ(bar().selected(), 5);
    EXPECT_FALSE(consoleHas("theme 5 has no backdrop; s3 stays"));
    EXPECT_FALSE(anyError());
}

// The theme page's choice reaches the table: its pictures lie over the table's animated
// backdrop, which still takes the spin's touches; the first icon shows the animated one.
TEST(ThemePageTable, TheTableShowsTheChosenTheme) {
    struct Case {
        int icon;
        const char* picture;  // the theme's first picture on the table, or none
    };
    // Icons 2 and 4 expect the same first picture; the null of icon 1 means that no pictures lie
    // over the animated backdrop.
    for (const Case c : {Case{3, "worldmp2.png"}, Case{2, "tabe1.png"}, Case{4, "tabe1.png"}, Case{5, "stage5.png"},
                         Case{1, nullptr}}) {
        SCOPED_TRACE(c.icon);
        GameFixture f;
        f.wait(1100);
        f.tapStartParty();
        f.wait(600);
        f.tap(ThemePageTest::iconX(c.icon), ThemePageTest::kIconY);
        f.wait(600);
        f.tapNext();
        f.wait(600);
        f.tapNext();
        f.wait(600);
        f.tap(160, 260);  // "OK" of the first-visit hint
        f.wait(600);
        f.tapNext();
        f.wait(1000);
        ASSERT_EQ(f.engine.scenes().current(), "b1");
        EXPECT_FALSE(f.engine.scenes().view("s" + std::to_string(c.icon))->isVisible);
        auto& back = *f.game.b1.themeBack;
        if (c.picture) {
            ASSERT_FALSE(back.children().empty());
            EXPECT_EQ(std::static_pointer_cast<Image>(back.children().front())->file, c.picture);
            EXPECT_GT(back.children().front()->effectiveAlpha(), 0);
        } else {
            EXPECT_TRUE(back.children().empty());
        }
        // Still the table's: a tap on it spins the bottle.
        const float before = f.game.b1.faceb->rotation;
        f.tap(100, 200);
        f.wait(500);
        // Half a second is shorter than a spin, so the bottle is caught turning; a changed angle
        // shows that the touch got past the pictures.
        EXPECT_NE(f.game.b1.faceb->rotation, before);
    }
}

}  // namespace
}  // namespace kal
