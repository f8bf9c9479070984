/*
 * Checks the scene backdrops inside a full game fixture: the animated one on s1 takes its pose
 * from the engine's clock and outlives a scene change without being rebuilt, while s2 to s5 show
 * still images. Each test builds its own fixture, so clock moves and scene changes don't carry
 * over.
 */
#include <gtest/gtest.h>

#include "engine/Display.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

using test::GameFixture;

TEST(Backdrop, MovesFromTheClockAlone) {
    GameFixture f;
    AnimatedBackdrop& b = f.game.s1.piece;
    ASSERT_TRUE(b.built());
    b.pose(0);
    EXPECT_FLOAT_EQ(b.MyText1->y, 240);
    EXPECT_FLOAT_EQ(b.MyText2->y, 288);
    EXPECT_FLOAT_EQ(b.BG2->rotation, 0);
    EXPECT_FLOAT_EQ(b.MyTextBig1->yScale, 0);
    f.engine.advanceTo(1100);
    // At 1100 ms the angle is 1100 / 700 = 1.571, almost a quarter turn, so the sine is near 1 and
    // each text is its full 144 away: 240 - 144 = 96 and 288 + 144 = 432.
    EXPECT_NEAR(b.MyText1->y, 96, 0.01);
    EXPECT_NEAR(b.MyText2->y, 432, 0.01);
}

TEST(Backdrop, ComingBackKeepsTheSameObjectsInStepWithTheClock) {
    GameFixture f;
    auto view = f.engine.scenes().view("s1");
    const size_t objects = view->numChildren();
    const size_t stageObjects = f.engine.stage().numChildren();
    // Held across both scene changes, so the check below can tell the same object from a rebuilt
    // one.
    auto text = f.game.s1.piece.MyText1;
    f.engine.scenes().change("s3", Transition::Fade, 100);
    f.wait(2000);
    EXPECT_FALSE(view->isVisible);
    f.engine.scenes().change("s1", Transition::Fade, 100);
    f.wait(1000);
    EXPECT_EQ(view->numChildren(), objects);
    EXPECT_EQ(f.engine.stage().numChildren(), stageObjects);  // no second cover
    EXPECT_EQ(f.game.s1.piece.MyText1, text);
    EXPECT_NEAR(text->y, 240 - 144 * std::fabs(std::sin(f.engine.now() / 700.0)), 0.01);
}

TEST(Backdrop, TheCoverLiesOnTheStageAboveTheOverlay) {
    GameFixture f;
    auto& stage = f.engine.stage();
    ASSERT_GE(stage.numChildren(), 3u);
    EXPECT_EQ(stage.child(1), f.game.s0.sGroup);
    EXPECT_EQ(stage.children().back(), f.game.s1.piece.BC);
    EXPECT_FLOAT_EQ(f.game.s1.piece.BC->rotation, 90);
}

TEST(Backdrop, ThemeBackdropsShowTheirStillImages) {
    GameFixture f;
    struct Case {
        const char* scene;
        std::vector<std::string> images;
    };
    const Case cases[] = {{"s2", {"tabe1.png"}}, {"s3", {"worldmp2.png", "nsb1.png"}}, {"s4", {"tabe1.png"}},
                          {"s5", {"stage5.png"}}};
    for (const auto& c : cases) {
        f.engine.scenes().change(c.scene, Transition::Fade, 100);
        auto view = f.engine.scenes().view(c.scene);
        // An exact count also catches a stray extra child, and stopping here keeps child(i) in
        // range below.
        ASSERT_EQ(view->numChildren(), c.images.size()) << c.scene;
        for (size_t i = 0; i < c.images.size(); ++i)
            EXPECT_EQ(std::static_pointer_cast<Image>(view->child(i))->file, c.images[i]);
    }
}

}  // namespace
}  // namespace kal
