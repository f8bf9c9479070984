#include <gtest/gtest.h>

#include <cmath>

#include "engine/Display.h"
#include "engine/text/Glyph.h"
#include "setup/Avatar.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

using test::GameFixture;

TEST(PlayerCircle, SeatsAvatarsAndNamesClockwiseFromTheTop) {
    GameFixture f;
    struct Case {
        int n, i;
        float ax, ay, nx, ny;
    };
    const Case cases[] = {
        {2, 1, 160, 100, 160, 140}, {2, 2, 160, 380, 160, 340},
        {4, 1, 160, 100, 160, 140}, {4, 2, 300, 240, 260, 240}, {4, 3, 160, 380, 160, 340}, {4, 4, 20, 240, 60, 240},
        {18, 10, 160, 380, 160, 340},
    };
    for (const auto& c : cases) {
        f.game.s0.party.playern = c.n;
        f.game.s0.pnppupdd();
        auto& circle = f.game.s0.circle;
        ASSERT_EQ(circle.pn.size(), static_cast<size_t>(c.n + 1));
        EXPECT_NEAR(circle.pn[c.i]->x, c.ax, 1e-3) << c.n << "/" << c.i;
        EXPECT_NEAR(circle.pn[c.i]->y, c.ay, 1e-3) << c.n << "/" << c.i;
        EXPECT_NEAR(circle.pnt[c.i]->x, c.nx, 1e-3);
        EXPECT_NEAR(circle.pnt[c.i]->y, c.ny, 1e-3);
        EXPECT_NEAR(circle.pnt[c.i]->rotation, 90 + PlayerCircle::bearing(c.i, c.n), 1e-3);
        EXPECT_EQ(circle.pn[c.i]->name, "pn" + std::to_string(c.i));
        EXPECT_EQ(circle.pnt[c.i]->name, "pnt" + std::to_string(c.i));
    }
}

TEST(PlayerCircle, NameLabelsAreScaledByTheirLength) {
    GameFixture f;
    auto& party = f.game.s0.party;
    party.playern = 12;
    party.pDataName[1] = "Q";
    party.pDataName[2] = "";
    f.game.s0.pnppupdd();
    auto& pnt = f.game.s0.circle.pnt;
    EXPECT_FLOAT_EQ(pnt[1]->xScale, 0.54f);   // "PLAYER 1"
    EXPECT_FLOAT_EQ(pnt[2]->xScale, 1.75f);   // one letter
    EXPECT_FLOAT_EQ(pnt[3]->xScale, 1.f);     // empty: unchanged
    EXPECT_FLOAT_EQ(pnt[10]->xScale, 0.48f);  // "PLAYER 10"
    // the last letters 0.9 of the charset's height, the first twice that
    EXPECT_FLOAT_EQ(pnt[1]->yScale, 1.05f);
    ASSERT_FALSE(pnt[1]->glyphs().empty());
    EXPECT_NEAR(pnt[1]->glyphs().front()->yScale, 1.95f, 0.05f);
    for (size_t len = 1; len <= 10; ++len) EXPECT_GT(PlayerCircle::nameScale(len), 0) << len;
    EXPECT_EQ(PlayerCircle::nameScale(0), 0);
    EXPECT_EQ(PlayerCircle::nameScale(11), 0);
}

// A name runs from the name circle (radius 100) towards the centre and ends 57 points out,
// clear of the bottle's glass: one longer than those 43 points at its length's scale
// (ten W's are 145 points at scale 1) is drawn shorter, whatever the party's size.
TEST(PlayerCircle, LongNamesAndWideLettersAreShortenedToEndClearOfTheBottle) {
    struct Case {
        const char* name;
        float xScale;
    };
    const Case cases[] = {
        // ordinary letters fit at their length's scale, ten of them (95 points) just
        {"PLAYER 1", 0.54f}, {"PLAYER 10", 0.48f}, {"ZOE", 1.2f}, {"ALEXANDRIA", 0.43f}, {"MARY JANE", 0.48f},
        // wide ones are shortened: 43 points over their length at scale 1
        {"WWWWWWW", 0.417476f}, {"WWWWWWWWWW", 0.296552f}, {"MMMMMMMMMM", 0.373913f},
    };
    for (int n : {2, 18}) {
        for (const auto& c : cases) {
            GameFixture f;
            f.game.s0.party.playern = n;
            f.game.s0.party.pDataName[1] = c.name;
            f.game.s0.pnppupdd();
            const auto& label = *f.game.s0.circle.pnt[2];
            EXPECT_NEAR(label.xScale, c.xScale, 1e-5) << n << " " << c.name;
            EXPECT_FLOAT_EQ(label.yScale, 1.05f) << n << " " << c.name;
            EXPECT_LE(label.layout().widest * label.xScale, 43.0001f) << c.name;
        }
    }
}

TEST(PlayerCircle, ARebuildGivesFreshVisibleLayersInTheirPlacesAndInertAvatars) {
    GameFixture f;
    f.reachPlayerPage();
    auto& s0 = f.game.s0;
    ASSERT_TRUE(s0.circle.pn[1]->onTouch);
    auto oldIcons = s0.icGroup;
    s0.icGroup->alpha = 0;
    s0.pnppupdd();
    EXPECT_NE(s0.icGroup, oldIcons);
    EXPECT_EQ(s0.icGroup->alpha, 1);
    EXPECT_EQ(s0.naGroup->alpha, 1);
    EXPECT_FALSE(s0.circle.pn[1]->onTouch);
    const std::shared_ptr<Group> order[] = {s0.bcovGroup, s0.naGroup,  s0.icGroup,  s0.shudGroup, s0.gameGroup,
                                            s0.setbGroup, s0.nbmGroup, s0.keyGroup, s0.help.group, s0.about.group,
                                            s0.own.page(), s0.memory.confirmGroup, s0.languagePage.group, s0.nbGroup};
    ASSERT_EQ(s0.sGroup->numChildren(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(s0.sGroup->child(i), order[i]) << i;
}

TEST(PlayerCircle, PressFeedbackGrowsAndSlidingOffUndoesIt) {
    GameFixture f;
    f.reachPlayerPage();
    auto a = f.game.s0.circle.pn[1];
    f.down(a->x, a->y);
    EXPECT_NEAR(a->xScale, 0.336f, 1e-5);
    f.move(a->x + 200, a->y + 200);  // off the avatar's own 256-point box
    EXPECT_NEAR(a->xScale, 0.28f, 1e-5);
    f.up(a->x + 200, a->y + 200);
    EXPECT_NEAR(a->xScale, 0.28f, 1e-5);
    EXPECT_FALSE(f.consoleHas("avatar 1"));
    f.tap(a->x, a->y);
    EXPECT_NEAR(a->xScale, 0.28f, 1e-5);
    EXPECT_TRUE(f.consoleHas("avatar 1"));
}

// The avatar as drawn: 256 by 100 at 0.28 is 71.68 by 28 about its centre, moved with its layer.
TEST(PlayerCircle, PointInObjectUsesTheDrawnSizeInclusively) {
    Group layer;
    layer.x = -20;
    auto img = std::make_shared<Image>();
    img->width = 256;
    img->height = 100;
    img->x = 120;
    img->y = 50;
    img->setScale(0.28f);
    layer.insert(img);
    EXPECT_TRUE(ptin(*img, 100, 50));
    EXPECT_TRUE(ptin(*img, 135.8f, 64));
    EXPECT_TRUE(ptin(*img, 64.2f, 36));
    EXPECT_FALSE(ptin(*img, 135.9f, 50));
    EXPECT_FALSE(ptin(*img, 100, 64.1f));
    EXPECT_FALSE(ptin(*img, 155, 50)) << "where it would stand without its layer's offset";
    EXPECT_FALSE(ptin(*img, 200, 50)) << "inside the unscaled picture only";
}

}  // namespace
}  // namespace kal
