#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/sdl/SdlPlatform.h"

namespace kal {
namespace {

// Screen pixels map to content points through the letterbox: the 320 by 480 content is
// scaled to fit and centred, so the bars either side, or above and below, are outside it.
TEST(Letterbox, ScreenPixelsMapToContentThroughTheBars) {
    struct Case {
        int w, h;
        float px, py;
        Vec2 content;
    };
    const Case cases[] = {
        {320, 480, 10, 20, {10, 20}},     // no bars
        {480, 480, 80, 0, {0, 0}},        // bars left and right, 80 pixels each
        {480, 480, 240, 240, {160, 240}},
        {320, 720, 0, 120, {0, 0}},       // bars above and below, 120 pixels each
        {960, 960, 480, 480, {160, 240}}, // twice the size: 2 pixels a point, 160-pixel bars
        {960, 960, 162, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        Console console;
        SdlPlatform platform({false, c.w, c.h, false, KALOVRA_ASSETS_DIR}, console);
        ASSERT_TRUE(platform.ok());
        Vec2 p = platform.toContent(c.px, c.py);
        EXPECT_FLOAT_EQ(p.x, c.content.x) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(p.y, c.content.y) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
    }
}

}  // namespace
}  // namespace kal
