#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/sdl/TurnedQuad.h"

namespace kal::sdldraw {
namespace {

// A 4 by 4 output of 0xAABBGGRR pixels, black, and a 2 by 2 picture of four colours.
struct Fixture {
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888);
    std::vector<uint32_t> out = std::vector<uint32_t>(16, 0xff000000u);
    Texels tex;
    Fixture() {
        // top-left red, top-right green, bottom-left blue, bottom-right white (0xRRGGBBAA)
        toLayout({0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0xffffffffu}, *format, tex.px);
        tex.w = tex.h = 2;
        tex.format = format->format;
    }
    ~Fixture() { SDL_FreeFormat(format); }
    PixelTarget target() { return {out.data(), 4, {0, 0, 4, 4}, format}; }
    long long draw(const SDL_FPoint (&p)[4], SDL_Color tint = {255, 255, 255, 255}, SDL_Rect clip = {0, 0, 4, 4}) {
        return drawTurnedQuad(&tex, {0, 0, 2, 2}, p, tint, clip, target());
    }
    // The pixel's colour as 0xRRGGBB.
    uint32_t at(int x, int y) const {
        const uint32_t p = out[static_cast<size_t>(y) * 4 + x];
        return ((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff);
    }
};

constexpr uint32_t R = 0xff0000, G = 0x00ff00, B = 0x0000ff, W = 0xffffff;

TEST(TurnedQuad, EachCornerOfThePictureLandsWhereItsCornerWasPut) {
    struct Case {
        const char* how;
        SDL_FPoint p[4];       // where the picture's top-left, top-right, bottom-right, bottom-left go
        uint32_t tl, tr, bl, br;  // the colours of the output's four 2 by 2 blocks
    } cases[] = {
        {"upright", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, R, G, B, W},
        {"a quarter turn clockwise", {{4, 0}, {4, 4}, {0, 4}, {0, 0}}, B, R, W, G},
        {"a half turn", {{4, 4}, {0, 4}, {0, 0}, {4, 0}}, W, B, G, R},
        {"mirrored left to right", {{4, 0}, {0, 0}, {0, 4}, {4, 4}}, G, R, W, B},
        {"mirrored top to bottom", {{0, 4}, {4, 4}, {4, 0}, {0, 0}}, B, W, R, G},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fixture f;
        EXPECT_EQ(f.draw(c.p), 16);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint32_t want = y < 2 ? (x < 2 ? c.tl : c.tr) : (x < 2 ? c.bl : c.br);
                EXPECT_EQ(f.at(x, y), want) << "at " << x << "," << y;
            }
    }
}

TEST(TurnedQuad, BlendsByTheTexelsAlphaTimesTheTintsAndKeepsToTheClip) {
    Fixture f;
    const SDL_FPoint whole[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // At half opacity over black, red is half red; only the clipped left column is drawn.
    EXPECT_EQ(f.draw(whole, {255, 255, 255, 128}, {0, 0, 1, 4}), 4);
    EXPECT_EQ(f.at(0, 0), 0x800000u);
    EXPECT_EQ(f.at(0, 3), 0x000080u);
    EXPECT_EQ(f.at(1, 0), 0u);
    // A tint multiplies the colour; the output's alpha stays opaque.
    Fixture g;
    g.draw(whole, {255, 0, 255, 255});
    EXPECT_EQ(g.at(3, 3), 0xff00ffu);
    EXPECT_EQ(g.at(3, 0), 0u);
    EXPECT_EQ(g.out[15] >> 24, 0xffu);
}

TEST(TurnedQuad, TwoTurnedQuadsMeetingAlongAnEdgeDrawEachPixelOnce) {
    // A square turned an eighth about (2, 2), its corners on the middles of the output's
    // edges: pixels whose centres lie on an edge belong to one side only, so the square's
    // two halves, drawn at half opacity, blend each pixel once, as the whole square does.
    const SDL_FPoint whole[4] = {{2, 0}, {4, 2}, {2, 4}, {0, 2}};
    const SDL_FPoint upper[4] = {{2, 0}, {4, 2}, {3, 3}, {1, 1}};
    const SDL_FPoint lower[4] = {{1, 1}, {3, 3}, {2, 4}, {0, 2}};
    const SDL_Color half{255, 255, 255, 128};
    Fixture one, two;
    one.tex.px.assign(4, 0xffffffffu);
    two.tex.px.assign(4, 0xffffffffu);
    const long long n = one.draw(whole, half);
    EXPECT_EQ(two.draw(upper, half) + two.draw(lower, half), n);
    EXPECT_EQ(one.out, two.out);
    // The four middle pixels, and of the eight whose centres lie on the square's edges, half.
    EXPECT_EQ(n, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(two.at(x, y) == 0 || two.at(x, y) == 0x808080u) << x << "," << y;
    EXPECT_EQ(two.at(1, 1), 0x808080u);
    EXPECT_EQ(two.at(0, 0), 0u);
}

TEST(TurnedQuad, RefusesTexelsOfAnotherLayoutAndDrawsAPlainBoxInItsTint) {
    Fixture f;
    const SDL_FPoint whole[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    f.tex.format = SDL_PIXELFORMAT_ARGB8888;
    EXPECT_EQ(f.draw(whole), -1);
    EXPECT_EQ(f.at(0, 0), 0u);
    EXPECT_EQ(drawTurnedQuad(nullptr, {0, 0, 1, 1}, whole, {0, 255, 0, 255}, {0, 0, 4, 4}, f.target()), 16);
    EXPECT_EQ(f.at(2, 2), G);
}

TEST(TurnedQuad, AQuadFarAwayFlatOrThinnerThanAHairDrawsNothing) {
    const SDL_FPoint cases[][4] = {
        {{1e12f, 1e12f}, {2e12f, 1e12f}, {2e12f, 2e12f}, {1e12f, 2e12f}},  // far off the output
        {{-3e9f, 2}, {3e9f, 2.5f}, {3e9f, 2.5f}, {-3e9f, 2}},             // wider than an int, flat
        {{0, 0}, {4, 4}, {4, 4}, {0, 0}},                                  // all on one line
        {{2, 0}, {2.0000001f, 0}, {2.0000001f, 4}, {2, 4}},               // a ten-millionth wide
    };
    for (const auto& p : cases) {
        Fixture f;
        EXPECT_EQ(f.draw(p), 0);
        EXPECT_EQ(f.out, std::vector<uint32_t>(16, 0xff000000u));
    }
}

}  // namespace
}  // namespace kal::sdldraw
