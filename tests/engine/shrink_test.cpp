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

// A decoded picture is shrunk as it lies in memory, whatever order its channels come in,
// and a sheet in bands at once: either way the pixels are the ones the whole shrink gives.
TEST(Shrink, AnyChannelOrderAndAnyBandsGiveTheSamePixels) {
    const int w = 37, h = 29;
    PixelImage rgba{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    uint32_t seed = 12345;
    for (uint32_t& p : rgba.pixels) {
        seed = seed * 1103515245u + 12345u;
        p = seed >> 8 << 8 | ((seed >> 4) % 3 ? (seed >> 24) : 0);  // a third of the texels clear
    }
    // The same texels with their bytes in memory as R, G, B, A (a PNG's order).
    std::vector<uint32_t> abgr(rgba.pixels.size());
    for (size_t i = 0; i < abgr.size(); ++i) {
        const uint32_t p = rgba.pixels[i];
        abgr[i] = (p >> 24) | ((p >> 16) & 0xff) << 8 | ((p >> 8) & 0xff) << 16 | (p & 0xff) << 24;
    }
    for (auto [from, to] : {std::pair{3, 1}, std::pair{3, 2}, std::pair{2, 1}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        const PixelImage whole = shrinkPixels(rgba, from, to);
        ASSERT_EQ(whole.width, shrunkSide(w, from, to));
        ASSERT_EQ(whole.height, shrunkSide(h, from, to));
        const PixelRows rows{abgr.data(), w, h, w * 4, 0, 8, 16, 24};
        for (int bands : {1, 3, whole.height}) {
            std::vector<uint32_t> out(whole.pixels.size(), 0xdeadbeefu);
            for (int b = 0; b < bands; ++b)
                shrinkRows(rows, from, to, out.data(), whole.width * 4, whole.height * b / bands,
                           whole.height * (b + 1) / bands);
            EXPECT_EQ(out, whole.pixels) << bands << " bands";
        }
    }
}

}  // namespace
}  // namespace kal
