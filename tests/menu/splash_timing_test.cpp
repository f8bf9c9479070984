#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace kal {
namespace {

// The splash stays 3.4 seconds, to the millisecond, before the menu zooms in.
TEST(SplashTiming, TheSplashShowsFor3400ms) {
    test::GameFixture f(false);
    f.game.start(1);
    f.wait(3399);
    EXPECT_EQ(f.engine.scenes().current(), "loading");
    f.wait(1);
    EXPECT_EQ(f.engine.scenes().current(), "menu");
}

}  // namespace
}  // namespace kal
