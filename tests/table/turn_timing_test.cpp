#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "support/AtTable.h"
#include "table/Spin.h"

namespace kal {
namespace {

using test::AtTable;

// The bottle slows as 1 - 2^(-10 p) over its 4 seconds; the curtains meet at an even
// pace over 800 ms, at which moment "Next Turn" comes alive and not a millisecond before.
TEST(TurnTiming, TheBottleEasesOutAndTheCurtainsCloseEvenlyIn800ms) {
    AtTable t;
    const double R = t.b1().faceb->rotation;
    std::vector<std::pair<long long, double>> bottle, left, right;
    t.engine.setFrameHook([&] {
        bottle.push_back({t.engine.now(), t.b1().faceb->rotation});
        left.push_back({t.engine.now(), t.b1().mbk1->x});
        right.push_back({t.engine.now(), t.b1().mbk2->x});
    });
    t.tap(100, 200);  // a short press: a random spin
    const long long released = t.engine.now();
    const double T = *t.b1().rotation1;
    t.wait(4000 + 799);
    EXPECT_FALSE(t.nextTurnEnabled());
    EXPECT_LT(t.b1().mbk1->x, 80);
    t.wait(1);
    EXPECT_TRUE(t.nextTurnEnabled());
    EXPECT_FLOAT_EQ(t.b1().mbk1->x, 80);
    EXPECT_FLOAT_EQ(t.b1().mbk2->x, 240);
    t.engine.setFrameHook(nullptr);

    int midSpin = 0, midReveal = 0;
    for (auto [now, rotation] : bottle) {
        const double p = static_cast<double>(now - released) / 4000;
        if (p <= 0 || p >= 1) continue;
        EXPECT_NEAR(rotation, R + (T - R) * (1 - std::pow(2.0, -10 * p)), 0.05) << "at " << p;
        if (p > 0.4 && p < 0.6) ++midSpin;
    }
    const long long reveal = released + 4000;
    for (size_t i = 0; i < left.size(); ++i) {
        const double p = static_cast<double>(left[i].first - reveal) / 800;
        if (p <= 0 || p >= 1) continue;
        EXPECT_NEAR(left[i].second, -80 + 160 * p, 0.01) << "at " << p;
        EXPECT_NEAR(right[i].second, 400 - 160 * p, 0.01) << "at " << p;
        if (p > 0.4 && p < 0.6) ++midReveal;
    }
    EXPECT_GT(midSpin, 0);
    EXPECT_GT(midReveal, 0);
}

// After the last seat was chosen it is that player who spins next, not player 1.
TEST(TurnTiming, TheLastSeatChosenSpinsNext) {
    AtTable t;
    const double R = t.b1().faceb->rotation;
    double bearing = 0;
    while (bearing < 360 && spin::choose(spin::aimedTarget(R, bearing), 10) != 10) bearing += 1;
    ASSERT_LT(bearing, 360);
    t.aimFrom(bearing);
    ASSERT_EQ(t.b1().pped, 10);
    t.wait(4000 + 900);
    t.tapNextTurn();
    EXPECT_EQ(t.s0().stitr->text(), "PLAYER 10'S TURN");
    t.wait(1100);
    t.tap(100, 200);
    EXPECT_EQ(t.b1().ppod, 10);
}

}  // namespace
}  // namespace kal
