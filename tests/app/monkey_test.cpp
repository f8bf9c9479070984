#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

#include "support/GameFixture.h"

namespace kal {
namespace {

// Long runs of random presses, drags and pauses all over the screen, as a room full of
// impatient fingers would give. Whatever is touched, the game must stay whole.
TEST(Monkey, RandomTouchesNeverBreakTheGame) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::GameFixture f;
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> px(0, 320), py(0, 480);
        std::uniform_int_distribution<int> pause(0, 900), kind(0, 9), steps(0, 4);
        // Buttons that matter are tapped more often than chance alone would.
        const std::pair<float, float> hot[] = {{160, 300}, {267, 463}, {53, 463}, {160, 260}, {160, 362},
                                               {273, 461}, {160, 100}, {240, 463}, {160, 110}, {160, 230}};
        f.wait(1100);
        for (int i = 0; i < 1500; ++i) {
            float x = px(rng), y = py(rng);
            if (kind(rng) < 4) std::tie(x, y) = hot[rng() % std::size(hot)];
            f.down(x, y);
            for (int s = steps(rng); s > 0; --s) {
                f.wait(pause(rng) / 10);
                f.move(px(rng), py(rng));
            }
            f.wait(pause(rng) / (kind(rng) == 0 ? 1 : 8));  // now and then a long press
            if (kind(rng) == 0)
                f.engine.touchEvent(TouchPhase::Cancelled, 0, x, y);
            else
                f.up(x, y);
            f.wait(pause(rng));
        }
        f.wait(10000);
        const auto& party = f.game.s0.party;
        EXPECT_GE(party.playern, 2);
        EXPECT_LE(party.playern, 18);
        EXPECT_EQ(f.game.s0.circle.pn.size(), static_cast<size_t>(party.playern + 1));
        EXPECT_EQ(f.engine.stage().child(1), f.game.s0.sGroup);
        for (const auto& line : f.engine.console().lines())
            EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
        EXPECT_FALSE(f.game.dump().dump().empty());
    }
}

}  // namespace
}  // namespace kal
