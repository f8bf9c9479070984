#include <gtest/gtest.h>

#include "engine/Rest.h"

namespace kal {
namespace {

// The desktop loop sleeps until the next frame or timer is due; a minute untouched, until
// the next of two frames a second, a timer still waking it on time.
TEST(Rest, TheLoopWaitsForTheNextFrameOrTimerAndAtRestForAFewFramesASecond) {
    const struct {
        const char* what;
        long long lastTouch, now, nextFrame, nextTimer, wait;
    } cases[] = {
        {"the next frame", 0, 1000, 1033, -1, 33},
        {"a timer before it", 0, 1000, 1033, 1010, 10},
        {"a timer after it", 0, 1000, 1033, 1500, 33},
        {"a frame already due", 0, 1040, 1033, -1, 0},
        {"a timer already due", 0, 1000, 1033, 990, 0},
        {"a moment before the minute", 0, 59990, 60000, -1, 10},
        {"a minute untouched", 0, 60000, 60033, -1, 60500 - 60000},
        {"at rest, between rest frames", 0, 70100, 70133, -1, 70500 - 70100},
        {"at rest, a timer first", 0, 70100, 70133, 70200, 100},
        {"at rest, touched since", 70000, 70100, 70133, -1, 33},
        {"a minute after the last touch", 5000, 65000, 65033, -1, 65500 - 65000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rest rest;
        rest.touched(c.lastTouch);
        EXPECT_EQ(rest.waitMs(c.now, c.nextFrame, c.nextTimer), c.wait);
    }
}

}  // namespace
}  // namespace kal
