#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/AtTable.h"
#include "table/Table.h"

namespace kal {
namespace {

Vec2 centre(const DisplayObject& o) {
    const Rect r = o.screenBounds();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool shows(const DisplayObject& o) { return o.parent() && o.effectiveAlpha() > 0.5f; }

// A press held to aim shows, once the second has passed, the avatar the bottle will
// point at: the one straight away from the finger. A shorter press shows nothing, and
// the mark goes with the release or a cancel.
TEST(TableMarks, AHeldPressShowsWhereTheBottleWillPoint) {
    struct Case {
        double from;  // bearing of the finger around the centre
        int aimed;    // of ten players, the one opposite
    };
    for (const Case c : {Case{180, 1}, Case{0, 6}, Case{252, 3}, Case{36, 7}}) {
        SCOPED_TRACE(c.from);
        test::AtTable t;
        Table& b1 = t.b1();
        const double r = c.from * 3.14159265358979323846 / 180;
        const float x = static_cast<float>(160 + 100 * std::sin(r)), y = static_cast<float>(240 - 100 * std::cos(r));
        t.down(x, y);
        t.wait(990);
        EXPECT_FALSE(shows(*b1.aimRing)) << "before the second";
        t.wait(20);
        ASSERT_TRUE(shows(*b1.aimRing));
        const Vec2 at = centre(*b1.aimRing), seat = centre(*t.pn(c.aimed));
        EXPECT_NEAR(at.x, seat.x, 0.01);
        EXPECT_NEAR(at.y, seat.y, 0.01);
        t.up(x, y);
        EXPECT_FALSE(shows(*b1.aimRing)) << "after the release";
        t.wait(4100);
        EXPECT_EQ(b1.pped, c.aimed);
    }
    test::AtTable t;
    t.down(100, 200);
    t.wait(1200);
    ASSERT_TRUE(shows(*t.b1().aimRing));
    t.engine.touchEvent(TouchPhase::Cancelled, 0, 100, 200);
    EXPECT_FALSE(shows(*t.b1().aimRing)) << "after a cancel";
}

// The chosen player is marked the moment the bottle stops, a ring round their avatar
// that rides with it to its corner and stays through the reveal; "Next Turn" takes it.
TEST(TableMarks, TheChosenPlayerIsMarkedTheMomentTheBottleStops) {
    test::AtTable t;
    Table& b1 = t.b1();
    t.aimFrom(0);  // the bottle will point at player 6
    t.wait(3990);
    EXPECT_FALSE(shows(*b1.chosenRing)) << "while the bottle turns";
    t.wait(20);
    ASSERT_TRUE(shows(*b1.chosenRing));
    Vec2 at = centre(*b1.chosenRing), avatar = centre(*t.pn(6));
    EXPECT_NEAR(at.x, avatar.x, 1);
    EXPECT_NEAR(at.y, avatar.y, 1);
    t.wait(1500);
    ASSERT_TRUE(shows(*b1.chosenRing));
    at = centre(*b1.chosenRing);
    avatar = centre(*t.pn(6));
    EXPECT_NEAR(at.x, 280, 0.01);
    EXPECT_NEAR(at.y, 130, 0.01);
    EXPECT_NEAR(avatar.x, 280, 0.01);
    t.tapNextTurn();
    t.wait(400);
    EXPECT_FALSE(shows(*b1.chosenRing));
}

}  // namespace
}  // namespace kal
