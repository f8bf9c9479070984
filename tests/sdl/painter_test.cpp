#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/sdl/SdlDraw.h"

namespace kal::sdldraw {
namespace {

// A painter drawing into a software renderer's surface, with the content area inset from
// the output so that a veil may move a pixel and still cover it.
struct Rig {
    static constexpr int W = 64, H = 48;
    const SDL_Rect content{4, 4, 56, 40};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<SDL_Texture*> textures;
    Painter painter;

    SDL_Texture* other = nullptr;  // a texture no quad starts with, to swap one in

    Rig() {
        painter.setRenderer(renderer, texture(0xffffffffu, false), true, SDL_PIXELFORMAT_ARGB8888);
        painter.setSoftwareOutput(surface, nullptr);
        painter.setLayout(W, H, toF(content));
        other = texture(0xff2060a0u);
    }
    ~Rig() {
        painter.releaseAll();
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // An 8 by 8 picture of one colour (0xAARRGGBB), with a lighter cross so that a changed
    // part of it shows.
    SDL_Texture* texture(uint32_t argb, bool cross = true) {
        std::vector<uint32_t> px(64, argb);
        for (int i = 0; cross && i < 8; ++i) px[3 * 8 + i] = px[i * 8 + 3] = argb | 0x00808080u;
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
        SDL_UpdateTexture(t, nullptr, px.data(), 32);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
        return t;
    }
    std::vector<uint32_t> pixels() const {
        const auto* p = static_cast<const uint32_t*>(surface->pixels);
        return {p, p + W * H};
    }
    // The content area's pixels, alpha left out (nothing shows the output's own).
    std::vector<uint32_t> shown() const {
        std::vector<uint32_t> out;
        const std::vector<uint32_t> all = pixels();
        for (int y = content.y; y < content.y + content.h; ++y)
            for (int x = content.x; x < content.x + content.w; ++x) out.push_back(all[y * W + x] & 0xffffffu);
        return out;
    }
    void clear() {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    // Draws a frame as the game does, and returns its pixels.
    std::vector<uint32_t> draw(const std::vector<Quad>& frame) {
        clear();
        painter.begin();
        for (const Quad& q : frame) painter.add(q);
        painter.flush();
        SDL_RenderFlush(renderer);
        return shown();
    }
    // The last frame again with every quad drawn whole, nothing kept.
    std::vector<uint32_t> whole() {
        painter.redraw(Path::Unculled);
        SDL_RenderFlush(renderer);
        return shown();
    }
    // Whether the frame drawn the quick way is what drawing every quad whole gives.
    bool drawnAsWhole(const std::vector<Quad>& frame) {
        const std::vector<uint32_t> quick = draw(frame);
        return quick == whole();
    }
};

Quad quad(SDL_Texture* t, SDL_FRect r, SDL_Color c = {255, 255, 255, 255}, bool opaque = false) {
    Quad q;
    q.texture = t;
    q.opaque = opaque;
    q.texW = q.texH = 8;
    q.src = {0, 0, 8, 8};
    q.p[0] = {r.x, r.y};
    q.p[1] = {r.x + r.w, r.y};
    q.p[2] = {r.x + r.w, r.y + r.h};
    q.p[3] = {r.x, r.y + r.h};
    q.color = c;
    return q;
}

// An opaque picture over the whole content, as a backdrop is.
Quad backdrop(Rig& rig, uint32_t argb) { return quad(rig.texture(argb), {4, 4, 56, 40}, {255, 255, 255, 255}, true); }

// A box of one colour, drawn with a white texel as the platform draws one.
Quad box(SDL_Texture* white, SDL_FRect r, SDL_Color c) {
    Quad q = quad(white, r, c);
    q.plain = true;
    return q;
}

// The ways a quad can change: each must make a kept picture holding it again.
struct Change {
    const char* what;
    std::function<void(Quad&, SDL_Texture* other)> apply;
};
const std::vector<Change> kChanges = {
    {"colour", [](Quad& q, SDL_Texture*) { q.color.g = 40; }},
    {"alpha", [](Quad& q, SDL_Texture*) { q.color.a = q.color.a == 255 ? 200 : q.color.a - 30; }},
    {"rectangle",
     [](Quad& q, SDL_Texture*) {
         for (SDL_FPoint& p : q.p) p.x += 1;
     }},
    {"part of the texture",
     [](Quad& q, SDL_Texture*) {
         q.src = {0, 0, 4, 8};
     }},
    {"texture", [](Quad& q, SDL_Texture* other) { q.texture = other; }},
};

// Draws `frame` for a few frames, so that what stands still is kept.
void settle(Rig& rig, const std::vector<Quad>& frame) {
    for (int i = 0; i < 4; ++i) rig.draw(frame);
}

TEST(PainterPictures, TheStillPictureIsMadeAgainExactlyWhenAQuadInItChanges) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        Rig rig;
        std::vector<Quad> frame = {backdrop(rig, 0xff302010u),
                                   quad(rig.texture(0xffc04040u), {10, 10, 20, 16}),
                                   quad(rig.texture(0xff40c040u), {30, 20, 16, 16}, {255, 255, 255, 220})};
        settle(rig, frame);
        const int made = rig.painter.still().made();
        ASSERT_GE(made, 1) << "nothing was kept";
        settle(rig, frame);
        EXPECT_EQ(rig.painter.still().made(), made) << "made again though nothing changed";
        change.apply(frame[1], rig.other);
        EXPECT_TRUE(rig.drawnAsWhole(frame)) << "the first frame after the change";
        settle(rig, frame);
        EXPECT_GT(rig.painter.still().made(), made);
        EXPECT_TRUE(rig.drawnAsWhole(frame));
    }
}

TEST(PainterPictures, ClosedCurtainsAreMadeAgainWhenTheyChangeButNotForWhatMovesBehind) {
    Rig rig;
    SDL_Texture* cloth = rig.texture(0xffa01010u);
    auto hung = [&](float shift) {
        std::vector<Quad> frame = {backdrop(rig, 0xff302010u),
                                   quad(rig.texture(0xffc0c040u), {20 + shift, 20, 8, 8}), quad(cloth, {8, 8, 24, 30}),
                                   quad(cloth, {32, 8, 24, 30})};
        frame[2].curtain = frame[3].curtain = true;
        return frame;
    };
    std::vector<Quad> frame = hung(0);
    settle(rig, frame);
    const int made = rig.painter.curtains().made();
    ASSERT_EQ(made, 1);
    EXPECT_EQ(rig.painter.stats().curtains, 1);
    // What moves behind closed curtains stands still in their picture until they move.
    frame = hung(3);
    settle(rig, frame);
    EXPECT_EQ(rig.painter.curtains().made(), made);
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        std::vector<Quad> changed = frame;
        change.apply(changed[2], rig.other);
        if (std::string(change.what) == "rectangle") change.apply(changed[3], rig.other);  // still closed
        const int before = rig.painter.curtains().made();
        settle(rig, changed);
        EXPECT_EQ(rig.painter.curtains().made(), before + 1);
        // Around the curtains the frame is exact.
        const std::vector<uint32_t> quick = rig.draw(changed);
        const std::vector<uint32_t> all = rig.whole();
        const int w = rig.content.w;
        for (int y : {1, 38})
            for (int x = 0; x < w; ++x) EXPECT_EQ(quick[y * w + x], all[y * w + x]) << x << "," << y;
        // Inside them, the curtains as they now are: a pixel of the left one.
        EXPECT_EQ(quick[10 * w + 8], all[10 * w + 8]);
        settle(rig, frame);
    }
}

TEST(PainterPictures, TwoVeilsArePaintedAsOneAndMadeAgainExactlyWhenOneChanges) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        Rig rig;
        // Over a backdrop that moves, as the setup pages' veils are; larger than the content,
        // so that one may move a pixel and still cover it.
        std::vector<Quad> frame = {backdrop(rig, 0xff806040u),
                                   quad(rig.texture(0xff202080u, false), {2, 2, 60, 44}, {255, 255, 255, 120}, true),
                                   quad(rig.texture(0xff104010u, false), {2, 2, 60, 44}, {255, 255, 255, 90}, true)};
        int tick = 0;
        auto settleVeils = [&] {
            for (int i = 0; i < 4; ++i) {
                frame[0].color.r = ++tick % 2 ? 255 : 250;
                rig.draw(frame);
            }
        };
        settleVeils();
        const int made = rig.painter.veils().made();
        ASSERT_EQ(made, 1);
        EXPECT_EQ(rig.painter.stats().veils, 1);
        settleVeils();
        EXPECT_EQ(rig.painter.veils().made(), made);
        change.apply(frame[2], rig.other);
        settleVeils();
        EXPECT_EQ(rig.painter.veils().made(), made + 1);
        EXPECT_EQ(rig.painter.stats().veils, 1);
        // Blended once instead of twice: within a level of the two veils (the cross of the
        // texture swapped in moves where a clipped scaled copy cuts it, and is left out).
        const std::vector<uint32_t> quick = rig.draw(frame);
        const std::vector<uint32_t> all = rig.whole();
        int worst = 0;
        for (int y = 0; y < rig.content.h; ++y)
            for (int x = 0; x < rig.content.w; ++x) {
                const size_t i = static_cast<size_t>(y) * rig.content.w + x;
                if (std::abs(x - 27) < 9 || std::abs(y - 17) < 9) continue;
                for (int c = 0; c < 24; c += 8)
                    worst = std::max(worst, std::abs(static_cast<int>((quick[i] >> c) & 0xff) -
                                                     static_cast<int>((all[i] >> c) & 0xff)));
            }
        EXPECT_LE(worst, 1);
    }
}

// An opaque picture hides what lies behind it only where it covers the whole content.
TEST(PainterCulling, OnlyAnOpaqueQuadOverTheWholeContentHidesWhatIsBehind) {
    const struct {
        const char* what;
        SDL_FRect rect;
        SDL_Color color;
    } cases[] = {
        {"a row short at the bottom", {4, 4, 56, 39}, {20, 40, 200, 255}},
        {"a row short at the top", {4, 5, 56, 39}, {20, 40, 200, 255}},
        {"a column short", {5, 4, 55, 40}, {20, 40, 200, 255}},
        {"translucent", {0, 0, 64, 48}, {20, 40, 200, 254}},
        {"covering", {4, 4, 56, 40}, {20, 40, 200, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        SDL_Texture* white = rig.texture(0xffffffffu, false);
        const std::vector<Quad> frame = {box(white, {0, 0, 64, 48}, {200, 30, 30, 255}), box(white, c.rect, c.color)};
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(rig.drawnAsWhole(frame)) << "frame " << i;
    }
}

TEST(PainterBatch, QuadsInARowFromOneTextureGoAsOneCall) {
    Rig rig;
    SDL_Texture* a = rig.texture(0xffc04040u);
    SDL_Texture* b = rig.texture(0xff40c040u);
    Raster raster;
    raster.out.renderer = rig.renderer;
    raster.out.white = rig.texture(0xffffffffu, false);
    raster.out.w = Rig::W;
    raster.out.h = Rig::H;
    Batch batch(raster);
    const SDL_FRect all{0, 0, 64, 48};
    rig.clear();
    for (const Quad& q : {quad(a, {0, 0, 8, 8}), quad(a, {8, 0, 8, 8}), quad(b, {16, 0, 8, 8}), quad(a, {24, 0, 8, 8}),
                          quad(a, {80, 0, 8, 8}), box(raster.out.white, {40, 20, 10, 10}, {10, 200, 30, 255})})
        batch.add(q, all);
    batch.flush();
    SDL_RenderFlush(rig.renderer);
    // a a | b | a (and one far off the output, not counted) | the box, drawn with the white texel.
    EXPECT_EQ(batch.calls(), 4);
    EXPECT_EQ(raster.stats.drawn, 5);
    EXPECT_EQ(rig.pixels()[25 * Rig::W + 45] & 0xffffffu, 0x0ac81eu) << "the box's tint, in its corners";
    batch.flush();
    EXPECT_EQ(batch.calls(), 4) << "nothing waited";
}

}  // namespace
}  // namespace kal::sdldraw

namespace kal::sdldraw {
namespace {

// A scaled copy reaching past the output's edge is cut to what shows before it is scaled;
// it must draw what the whole copy draws on an output wide enough to hold it.
TEST(PainterRaster, AScaledCopyPastTheEdgeDrawsWhatTheWholeCopyDraws) {
    std::vector<uint32_t> px(16 * 16);
    for (int i = 0; i < 256; ++i) px[i] = (i % 16 + i / 16) % 2 ? 0xffe0c0a0u : 0x80203040u;  // a checker
    auto drawn = [&](int w, int h, int offset, SDL_Color tint) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
        SDL_UpdateTexture(t, nullptr, px.data(), 64);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 30, 60, 90, 255);
        SDL_RenderClear(r);
        Raster raster;
        raster.out = {.renderer = r, .software = true, .format = SDL_PIXELFORMAT_ARGB8888, .w = w, .h = h};
        // 16 texels to 112 pixels, from 40 pixels left of the small output and 30 above.
        Quad q = quad(t, {offset - 40.f, offset - 30.f, 112, 112}, tint);
        q.texW = q.texH = 16;
        q.src = {0, 0, 16, 16};
        raster.drawClipped(q, {0, 0, static_cast<float>(w), static_cast<float>(h)});
        SDL_RenderFlush(r);
        std::vector<uint32_t> out;
        for (int y = offset; y < offset + 48; ++y)
            for (int x = offset; x < offset + 64; ++x) out.push_back(static_cast<uint32_t*>(s->pixels)[y * w + x]);
        raster.releaseAll();
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(s);
        return out;
    };
    for (SDL_Color tint : {SDL_Color{255, 255, 255, 255}, SDL_Color{200, 120, 255, 160}}) {
        SCOPED_TRACE(tint.a);
        const std::vector<uint32_t> cut = drawn(64, 48, 0, tint), whole = drawn(256, 256, 100, tint);
        ASSERT_EQ(cut.size(), whole.size());
        // Cut on whole texels, the smoothing between them stays as it was, within a level.
        int worst = 0;
        for (size_t i = 0; i < cut.size(); ++i)
            for (int c = 0; c < 24; c += 8)
                worst = std::max(worst, std::abs(static_cast<int>((cut[i] >> c) & 0xff) -
                                                 static_cast<int>((whole[i] >> c) & 0xff)));
        EXPECT_LE(worst, 1);
    }
}

}  // namespace
}  // namespace kal::sdldraw

namespace kal::sdldraw {
namespace {

// A window frame that repeats the one on the screen quad for quad is not drawn again; any
// change of a quad, the layout or a texture makes it draw.
TEST(PainterShown, OnlyAFrameThatRepeatsTheOneShownIsLeftUndrawn) {
    Rig rig;
    SDL_Texture* gone = rig.texture(0xff40c040u);
    const std::vector<Quad> frame = {backdrop(rig, 0xff302010u),
                                     quad(gone, {30, 20, 16, 16})};
    auto add = [&](const std::vector<Quad>& quads) {
        rig.painter.begin();
        for (const Quad& q : quads) rig.painter.add(q);
    };
    add(frame);
    EXPECT_FALSE(rig.painter.repeatsShown()) << "nothing was shown yet";
    rig.painter.keepShown();
    add(frame);
    EXPECT_TRUE(rig.painter.repeatsShown());
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        std::vector<Quad> changed = frame;
        change.apply(changed[1], rig.other);
        add(changed);
        EXPECT_FALSE(rig.painter.repeatsShown());
    }
    add({frame[0]});
    EXPECT_FALSE(rig.painter.repeatsShown()) << "a quad fewer";
    std::vector<Quad> more = frame;
    more.push_back(frame[1]);
    add(more);
    EXPECT_FALSE(rig.painter.repeatsShown()) << "a quad more";
    const std::pair<const char*, std::function<void()>> lost[] = {
        {"the content's height", [&] { rig.painter.setLayout(Rig::W, Rig::H, {4, 4, 56, 41}); }},
        {"the output's size", [&] { rig.painter.setLayout(Rig::W, Rig::H + 1, {4, 4, 56, 41}); }},
        {"a texture gone", [&] { rig.painter.forget(gone); }},
        {"the window's pixels", [&] { rig.painter.forgetShown(); }},
    };
    for (const auto& [what, lose] : lost) {
        SCOPED_TRACE(what);
        add(frame);
        rig.painter.keepShown();
        lose();
        add(frame);
        EXPECT_FALSE(rig.painter.repeatsShown());
    }
}

}  // namespace
}  // namespace kal::sdldraw

namespace kal::sdldraw {
namespace {

// Draws `frame`, whose second quad is a scaled copy of `t` with its left edge at `left`:
// kept from the second frame on, with the pixels of the first, gone with its texture, and
// never kept while it grows every frame.
void keptOnceItStandsStill(Rig& rig, SDL_Texture* t, const std::vector<Quad>& frame, float left) {
    const std::vector<uint32_t> first = rig.draw(frame);
    EXPECT_EQ(rig.painter.raster().keptScaled(), 0) << "kept when asked once";
    rig.draw(frame);
    EXPECT_EQ(rig.painter.raster().keptScaled(), 1);
    EXPECT_EQ(rig.draw(frame), first);
    rig.painter.forget(t);
    EXPECT_EQ(rig.painter.raster().keptScaled(), 0);
    for (int f = 0; f < 5; ++f) {
        std::vector<Quad> growing = frame;
        for (SDL_FPoint& p : growing[1].p) p.x += f * (p.x - left) * 0.1f;
        rig.draw(growing);
    }
    EXPECT_EQ(rig.painter.raster().keptScaled(), 0) << "kept though it changed size every frame";
}

// On the software renderer a scaled copy asked for two frames in a row is kept at its size
// and copied from then on: the same pixels as SDL's own scaling, while what changes size
// every frame is never kept, and a kept copy goes with its texture.
TEST(PainterRaster, AScaledCopyThatStandsStillIsKeptAtItsSize) {
    Rig rig;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Texture* t = rig.texture(0x80c04040u);
    // Behind it a plain box, which is no copy.
    const std::vector<Quad> frame = {box(rig.texture(0xffffffffu, false), {4, 4, 56, 40}, {48, 32, 16, 255}),
                                     quad(t, {10, 9, 21, 17}, {200, 255, 120, 180})};
    keptOnceItStandsStill(rig, t, frame, 10);
}

}  // namespace
}  // namespace kal::sdldraw

namespace kal::sdldraw {
namespace {

// A part of a sheet turned a quarter, a half or three quarters at its own size shows the
// part's texels turned, each in its own pixel, however its sides differ; from a large sheet
// only the part is turned and kept, not the sheet.
TEST(PainterRaster, APartOfASheetTurnedShowsItsTexelsTurned) {
    struct Case {
        int sheet;  // the sheet's side in texels
        SDL_Rect part;
    };
    const Case cases[] = {{16, {3, 2, 5, 8}}, {16, {0, 0, 16, 16}}, {600, {401, 37, 7, 12}}, {600, {590, 583, 10, 17}}};
    auto texel = [](int x, int y) { return 0xff000000u | static_cast<uint32_t>((x * 37 + y * 101) % 251) << 16 |
                                            static_cast<uint32_t>((x * 13 + 7) % 256) << 8 | static_cast<uint32_t>(y % 256); };
    for (const Case& c : cases) {
        Rig rig;
        std::vector<uint32_t> px(static_cast<size_t>(c.sheet) * c.sheet);
        for (int y = 0; y < c.sheet; ++y)
            for (int x = 0; x < c.sheet; ++x) px[static_cast<size_t>(y) * c.sheet + x] = texel(x, y);
        SDL_Texture* sheet = SDL_CreateTexture(rig.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               c.sheet, c.sheet);
        SDL_UpdateTexture(sheet, nullptr, px.data(), c.sheet * 4);
        SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
        rig.textures.push_back(sheet);
        for (int turn = 1; turn <= 3; ++turn) {
            SCOPED_TRACE(std::to_string(c.sheet) + " texels, part " + std::to_string(c.part.w) + "x" +
                         std::to_string(c.part.h) + ", " + std::to_string(turn) + " quarters");
            const int w = turn % 2 ? c.part.h : c.part.w, h = turn % 2 ? c.part.w : c.part.h;
            const float x0 = 9, y0 = 7;
            Quad q = quad(sheet, {x0, y0, static_cast<float>(w), static_cast<float>(h)});
            q.texW = q.texH = c.sheet;
            q.src = c.part;
            // The source's corners, clockwise from its top left, moved `turn` corners on.
            const SDL_FPoint box[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
            for (int k = 0; k < 4; ++k) q.p[k] = box[(k + turn) % 4];
            const std::vector<uint32_t> shown = rig.draw({q});
            int wrong = 0;
            for (int Y = 0; Y < h; ++Y)
                for (int X = 0; X < w; ++X) {
                    const int x = turn == 1 ? Y : turn == 2 ? c.part.w - 1 - X : c.part.w - 1 - Y;
                    const int y = turn == 1 ? c.part.h - 1 - X : turn == 2 ? c.part.h - 1 - Y : X;
                    const int at = (static_cast<int>(y0) + Y - rig.content.y) * rig.content.w + static_cast<int>(x0) + X -
                                   rig.content.x;
                    wrong += shown[static_cast<size_t>(at)] != (texel(c.part.x + x, c.part.y + y) & 0xffffffu);
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_LE(rig.painter.raster().keptTurnedTexels(), 3LL * std::max(16 * 16, c.part.w * c.part.h));
        }
    }
}

}  // namespace
}  // namespace kal::sdldraw

namespace kal::sdldraw {
namespace {

// A glyph of a large sheet drawn at an angle on the software renderer is drawn from its own
// texels, read back alone: the same pixels as from a texture holding only the glyph, and
// none of the rest of the sheet read.
TEST(PainterRaster, AGlyphOfALargeSheetDrawnAtAnAngleReadsOnlyItsTexels) {
    Rig rig;
    const int side = 600;
    const SDL_Rect part{401, 37, 9, 13};
    std::vector<uint32_t> sheetPx(static_cast<size_t>(side) * side), glyphPx;
    uint32_t seed = 7;
    for (uint32_t& p : sheetPx) {
        seed = seed * 1103515245u + 12345u;
        p = (seed >> 8) | ((seed >> 4) % 4 ? 0xff000000u : 0x40000000u);
    }
    for (int y = part.y; y < part.y + part.h; ++y)
        for (int x = part.x; x < part.x + part.w; ++x) glyphPx.push_back(sheetPx[static_cast<size_t>(y) * side + x]);
    auto made = [&](const std::vector<uint32_t>& px, int w, int h) {
        SDL_Texture* t = SDL_CreateTexture(rig.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        rig.textures.push_back(t);
        return t;
    };
    SDL_Texture* sheet = made(sheetPx, side, side);
    SDL_Texture* glyph = made(glyphPx, part.w, part.h);
    // Turned by 30 degrees and enlarged threefold, over a backdrop.
    auto turned = [&](SDL_Texture* t, int texSide, SDL_Rect src) {
        Quad q = quad(t, {0, 0, 1, 1}, {255, 230, 200, 220});
        q.texW = q.texH = texSide;
        if (t == glyph) {
            q.texW = part.w;
            q.texH = part.h;
        }
        q.src = src;
        const float c = std::cos(0.5236f), s = std::sin(0.5236f), w = 3.f * part.w, h = 3.f * part.h;
        const SDL_FPoint at{30, 8};
        q.p[0] = at;
        q.p[1] = {at.x + w * c, at.y + w * s};
        q.p[2] = {at.x + w * c - h * s, at.y + w * s + h * c};
        q.p[3] = {at.x - h * s, at.y + h * c};
        return q;
    };
    const Quad under = backdrop(rig, 0xff304050u);
    const std::vector<uint32_t> fromSheet = rig.draw({under, turned(sheet, side, part)});
    EXPECT_LE(rig.painter.raster().keptReadTexels(), 4LL * part.w * part.h) << "the whole sheet was read back";
    const std::vector<uint32_t> fromGlyph = rig.draw({under, turned(glyph, 0, {0, 0, part.w, part.h})});
    EXPECT_EQ(fromSheet, fromGlyph);
    EXPECT_NE(fromSheet, rig.draw({under})) << "the glyph drew nothing";
}

}  // namespace
}  // namespace kal::sdldraw
namespace kal::sdldraw {
namespace {

// A scaled copy past the output's edge that stands still (the letterbox cover in the bars)
// is cut from a copy kept once it has been asked for twice, with the pixels the cut made
// every frame gives; one that changes size every frame is never kept.
TEST(PainterRaster, AScaledCopyPastTheEdgeThatStandsStillIsCutFromAKeptCopy) {
    Rig rig;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    std::vector<uint32_t> px(16 * 16);
    for (int i = 0; i < 256; ++i) px[i] = (i % 16 + i / 16) % 2 ? 0xffe0c0a0u : 0x80203040u;  // a checker
    SDL_Texture* t = SDL_CreateTexture(rig.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    SDL_UpdateTexture(t, nullptr, px.data(), 64);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    rig.textures.push_back(t);
    Quad q = quad(t, {-40.f, -30.f, 112, 112}, {200, 120, 255, 160});
    q.texW = q.texH = 16;
    q.src = {0, 0, 16, 16};
    // Behind it a plain box, which is no copy.
    const std::vector<Quad> frame = {box(rig.texture(0xffffffffu, false), {4, 4, 56, 40}, {16, 32, 48, 255}), q};
    keptOnceItStandsStill(rig, t, frame, -40);
}

}  // namespace
}  // namespace kal::sdldraw
