#include <gtest/gtest.h>

#include "engine/Shrink.h"

namespace kal {
namespace {

constexpr uint32_t kClear = 0x00000000, kRed = 0xff0000ff, kBlue = 0x0000ffff;

PixelImage image(int w, int h, std::vector<uint32_t> px) { return PixelImage{w, h, std::move(px)}; }

uint32_t alphaOf(uint32_t p) { return p & 0xff; }

TEST(Shrink, AveragesTheAreaEachPixelCoversWeightingColoursByAlpha) {
    // One red texel among eight clear black ones: a ninth as opaque, and still red, since
    // the clear texels' colour must not darken the edge.
    auto one = shrinkPixels(image(3, 3, {kClear, kClear, kClear, kClear, kRed, kClear, kClear, kClear, kClear}), 3, 1);
    ASSERT_EQ(one.width, 1);
    ASSERT_EQ(one.height, 1);
    EXPECT_EQ(one.pixels[0] >> 8, 0xff0000u);
    EXPECT_EQ(alphaOf(one.pixels[0]), 28u);  // 255 / 9

    // Red and blue columns, half each, make purple.
    auto mix = shrinkPixels(image(2, 1, {kRed, kBlue}), 2, 1);
    EXPECT_EQ(mix.pixels[0], 0x800080ffu);
}

TEST(Shrink, ThreeToTwoSplitsTheMiddleTexelBetweenItsNeighbours) {
    // Across 3 texels (red, blue, clear) two output pixels cover 1.5 each.
    auto out = shrinkPixels(image(3, 1, {kRed, kBlue, kClear}), 3, 2);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    // left: all of red and half of blue, by area; right: half of blue and the clear one
    EXPECT_EQ(out.pixels[0] >> 24, 0xaau);
    EXPECT_EQ((out.pixels[0] >> 8) & 0xff, 0x55u);
    EXPECT_EQ(alphaOf(out.pixels[0]), 255u);
    EXPECT_EQ(out.pixels[1] >> 8, 0x0000ffu);
    EXPECT_EQ(alphaOf(out.pixels[1]), 85u);
}

TEST(Shrink, TheSizeRoundsUpAndTheLastPixelAveragesWhatItHas) {
    auto out = shrinkPixels(image(4, 1, {kBlue, kBlue, kBlue, kRed}), 3, 1);
    ASSERT_EQ(out.width, 2);
    EXPECT_EQ(out.pixels[0], kBlue);
    EXPECT_EQ(out.pixels[1], kRed) << "a lone texel at the edge is not faded by texels that are not there";
}

}  // namespace
}  // namespace kal
