#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "table/Spin.h"

namespace kal {
namespace {

TEST(Spin, SelectionBoundariesForEachPartySize) {
    struct Case {
        int n;
        double bearing;
        int player;
    };
    const Case cases[] = {
        {2, 0, 1},     {2, 90, 1},    {2, 90.1, 2},  {2, 269.9, 2},  {2, 270, 1},   {2, 359.9, 1},
        {3, 60, 1},    {3, 60.1, 2},  {3, 180, 2},   {3, 180.1, 3},  {3, 299.9, 3}, {3, 300, 1},
        {4, 45, 1},    {4, 135, 2},   {4, 135.1, 3}, {4, 225, 3},    {4, 225.1, 4}, {4, 315, 1},
        {10, 18, 1},   {10, 18.1, 2}, {10, 54, 2},   {10, 54.1, 3},  {10, 306, 9},  {10, 306.1, 10},
        {10, 341.9, 10}, {10, 342, 1},
        {18, 10, 1},   {18, 10.1, 2}, {18, 180, 10}, {18, 330, 17},  {18, 330.1, 18}, {18, 349.9, 18},
        {18, 350, 1},
    };
    for (const auto& c : cases) {
        // Whole turns on top of the bearing must not matter.
        EXPECT_EQ(spin::choose(c.bearing + 360 * 7, c.n), c.player) << c.n << " players at " << c.bearing;
    }
}

TEST(Spin, AimedSpinsPointAwayFromThePress) {
    struct Case {
        double ex, ey;
        double bearing;  // of the press
        int playerOf4;   // the seat across the table; 0 where it lands on a seat boundary
    };
    const Case cases[] = {
        {160, 100, 0, 3},     // above: points down
        {300, 240, 90, 4},    // right, on the centre row: points left
        {160, 400, 180, 1},   // below: points up
        {20, 240, 270, 2},    // left: points right
        {260, 140, 45, 0},    // the four quadrants, on the diagonals
        {260, 340, 135, 0},
        {60, 340, 225, 0},
        {60, 140, 315, 0},
        {200, 100, 15.945395900922854, 3},
        {300, 300, 113.19859051364818, 4},
    };
    for (double R : {0.0, 1234.5}) {
        for (const auto& c : cases) {
            auto theta = spin::aimBearing(c.ex, c.ey);
            ASSERT_TRUE(theta.has_value());
            EXPECT_NEAR(*theta, c.bearing, 1e-9) << c.ex << "," << c.ey;
            double T = spin::aimedTarget(R, *theta);
            EXPECT_GT(T - R, 1260);
            EXPECT_LT(T - R, 1980);
            EXPECT_NEAR(std::fmod(T, 360.0), std::fmod(c.bearing + 180, 360.0), 1e-6);
            if (c.playerOf4 != 0) {
                EXPECT_EQ(spin::choose(T, 4), c.playerOf4) << c.bearing;
            }
        }
    }
    EXPECT_FALSE(spin::aimBearing(160, 240).has_value());
}

TEST(Spin, RandomSpinsTurnBetween1081And1800Degrees) {
    EXPECT_DOUBLE_EQ(spin::randomTarget(100, 10) - 100, 1081.0);
    EXPECT_DOUBLE_EQ(spin::randomTarget(100, 7200) - 100, 1800.0);
}

// The clicker is the spin's suspense: a buzz at the release that slows with the bottle,
// still ticking in the last second as it creeps, quiet just before the stop's knock.
TEST(Spin, TheClickerSlowsWithTheBottleAndTicksUntilItRests) {
    size_t fewer = 0;
    for (double degrees : {1081.0, 1440.0, 1980.0}) {
        SCOPED_TRACE(degrees);
        const auto ticks = spin::tickTimes(degrees);
        ASSERT_GT(ticks.size(), 20u);
        EXPECT_LE(ticks.front(), 40);
        EXPECT_GE(std::count_if(ticks.begin(), ticks.end(), [](long long t) { return t < 200; }), 5);
        for (size_t i = 2; i < ticks.size(); ++i)
            EXPECT_GE(ticks[i] - ticks[i - 1], ticks[i - 1] - ticks[i - 2] - 1) << "tick " << i << " came sooner";
        // Heard to the end: ticks in the bottle's last second, none in its last 100 ms.
        EXPECT_GE(std::count_if(ticks.begin(), ticks.end(), [](long long t) { return t >= 3000; }), 2);
        EXPECT_GE(ticks.back(), 3500);
        EXPECT_LE(ticks.back(), spin::kSpinMs - 100);
        EXPECT_GE(ticks.size(), fewer) << "a longer spin ticks no less";
        fewer = ticks.size();
    }
    EXPECT_TRUE(spin::tickTimes(0).empty());
}

}  // namespace
}  // namespace kal
