#include <gtest/gtest.h>

#include <memory>

#include "engine/Console.h"
#include "engine/Display.h"
#include "engine/sdl/SdlPlatform.h"

namespace kal {
namespace {

std::unique_ptr<SdlPlatform> offscreen(int w, int h, Console& console) {
    SdlPlatform::Options o;
    o.window = false;
    o.width = w;
    o.height = h;
    o.audio = false;
    o.assetsDir = KALOVRA_ASSETS_DIR;
    return std::make_unique<SdlPlatform>(o, console);
}

// A landscape picture, opaque red but for a clear 480 by 320 hole in its middle, like
// the letterbox cover: turned a quarter and centred, it must leave the screen untouched.
PixelImage coverWithHole() {
    PixelImage img{1280, 1280, std::vector<uint32_t>(1280 * 1280, 0xff0000ffu)};
    for (int y = 640 - 160; y < 640 + 160; ++y)
        for (int x = 640 - 240; x < 640 + 240; ++x) img.pixels[y * 1280 + x] = 0;
    return img;
}

TEST(SdlDrawing, AQuarterTurnedCoverReachingFarOffScreenDrawsRight) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{480, 720}, std::pair{640, 960}, std::pair{900, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Console console;
        auto p = offscreen(w, h, console);
        ASSERT_TRUE(p->ok());
        Texture tex = p->createTexture(coverWithHole());
        Image cover(tex, {0, 0, 1280, 1280}, 1280, 1280, "cover");
        cover.x = 160;
        cover.y = 240;
        cover.rotation = 90;
        p->beginFrame();
        drawTree(cover, *p);
        PixelImage shot = p->capture(false);
        ASSERT_EQ(shot.pixels.size(), static_cast<size_t>(shot.width) * shot.height);
        // Smoothing may tint the outermost pixel where the hole meets the content's edge.
        size_t red = 0;
        for (int y = 1; y + 1 < shot.height; ++y)
            for (int x = 1; x + 1 < shot.width; ++x) red += (shot.pixels[y * shot.width + x] >> 24) > 0x80;
        EXPECT_EQ(red, 0u) << "the cover showed over the content area";
        // Outside the content area the cover does decorate the bars.
        PixelImage whole = p->capture(true);
        if (w * 3 != h * 2) {
            EXPECT_GT(whole.pixels[0] >> 24, 0x80u);
        }
    }
}

TEST(SdlDrawing, CaptionsAreRenderedAtThePixelDensity) {
    Console console;
    auto p = offscreen(640, 960, console);
    ASSERT_TRUE(p->ok());
    EXPECT_FLOAT_EQ(p->pixelScale(), 2);
    Texture t = p->renderText("fonts/NotoSerif-Regular.ttf", 32, "Next", {0, 0, 0, 1});
    EXPECT_GT(t.height, 30);
    Texture missing = p->renderText("fonts/none.ttf", 32, "Next", {0, 0, 0, 1});
    p->renderText("fonts/none.ttf", 16, "Back", {0, 0, 0, 1});
    EXPECT_FALSE(missing);
    EXPECT_EQ(console.lines().size(), 1u) << "a missing font is reported once";
}

}  // namespace
}  // namespace kal
