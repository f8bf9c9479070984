#include <gtest/gtest.h>

#include "engine/Display.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

using test::GameFixture;

// A page slide raises the blocker for its 500 ms and drops it a millisecond later.
TEST(OverlayTiming, TheBlockerCoversAPageSlideFor500ms) {
    GameFixture f;
    f.wait(1100);
    f.tapStartParty();
    f.wait(600);
    f.tapNext();  // to the party settings page
    auto& blocker = f.game.s0.covnb;
    EXPECT_FLOAT_EQ(blocker->alpha, 0.01f);
    f.wait(500);
    EXPECT_FLOAT_EQ(blocker->alpha, 0.01f);
    f.wait(1);
    EXPECT_FLOAT_EQ(blocker->alpha, 0);
}

// Starting the party zooms the table in from three tenths of its size over 800 ms.
TEST(OverlayTiming, StartingThePartyZoomsTheTableInOver800ms) {
    GameFixture f;
    f.reachPlayerPage();
    f.tapNext();
    ASSERT_EQ(f.engine.scenes().current(), "b1");
    auto view = f.engine.scenes().view("b1");
    EXPECT_FLOAT_EQ(view->xScale, 0.3f);
    EXPECT_FLOAT_EQ(view->yScale, 0.3f);
    f.wait(799);
    EXPECT_LT(view->xScale, 1);
    f.wait(1);
    EXPECT_FLOAT_EQ(view->xScale, 1);
}

}  // namespace
}  // namespace kal
