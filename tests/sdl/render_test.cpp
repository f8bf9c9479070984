#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Caption.h"
#include "engine/Console.h"
#include "app/GameRoot.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"

namespace kal {
namespace {

std::unique_ptr<SdlPlatform> offscreen(int w, int h, Console& console) {
    return std::make_unique<SdlPlatform>(
        SdlPlatform::Options{.window = false, .width = w, .height = h, .audio = false, .assetsDir = KALOVRA_ASSETS_DIR},
        console);
}

// Offscreen, or in a hidden window with the renderer a display gives it.
std::unique_ptr<SdlPlatform> drawingInto(bool window, int w, int h, Console& console) {
    return std::make_unique<SdlPlatform>(SdlPlatform::Options{.window = window, .width = w, .height = h, .audio = false,
                                                              .assetsDir = KALOVRA_ASSETS_DIR, .hidden = true},
                                         console);
}

// The game started on a platform drawing offscreen, or into a hidden window.
struct DrawnGame {
    Console console;
    std::unique_ptr<SdlPlatform> p;
    Engine engine;
    GameRoot game;
    DrawnGame(int w, int h, bool window = false)
        : p(drawingInto(window, w, h, console)), engine(*p, 5), game(engine) {
        game.start();
    }
};

// Whether windows can be opened (under `xvfb-run -a`, say); the window tests skip without.
bool aDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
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
    // Past a content scale of about 2.3 SDL's software rasteriser drew a dark wedge, and past 2.7 crashed.
    for (auto [w, h] : {std::pair{320, 480}, std::pair{480, 720}, std::pair{640, 960}, std::pair{900, 600},
                        std::pair{780, 1688}, std::pair{960, 1440}, std::pair{1080, 1920}, std::pair{1170, 2532},
                        std::pair{1280, 1920}, std::pair{3840, 2160}, std::pair{2160, 3840}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Console console;
        auto p = offscreen(w, h, console);
        ASSERT_TRUE(p->ok());
        Texture tex = p->createTexture(coverWithHole());
        Image cover(tex, {0, 0, 1280, 1280}, 1280, 1280, "cover");
        cover.x = 160;
        cover.y = 240;
        cover.rotation = 90;
        cover.cover = true;
        p->beginFrame();
        drawTree(cover, *p);
        PixelImage shot = p->capture(false);
        ASSERT_EQ(shot.pixels.size(), static_cast<size_t>(shot.width) * shot.height);
        // SDL's rasteriser rounds texel positions, so the hole's edge may land up to two
        // texels (a pixel per unit of scale each) off; beyond that margin all must be exact.
        const int m = 2 * static_cast<int>(std::ceil(p->pixelScale())) + 1;
        size_t red = 0;
        for (int y = m; y + m < shot.height; ++y)
            for (int x = m; x + m < shot.width; ++x) red += (shot.pixels[y * shot.width + x] >> 24) > 0x80;
        EXPECT_EQ(red, 0u) << "the cover showed over the content area";
        // Outside the content area the cover fills the bars, every pixel of them.
        PixelImage whole = p->capture(true);
        const int cw = shot.width, ch = shot.height, ox = (w - cw) / 2, oy = (h - ch) / 2;
        size_t bare = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool bar = x < ox - m || x >= ox + cw + m || y < oy - m || y >= oy + ch + m;
                if (bar && whole.pixels[static_cast<size_t>(y) * w + x] != 0xff0000ffu) ++bare;
            }
        EXPECT_EQ(bare, 0u) << "bar pixels the cover missed";
    }
}

// Closed curtains at rest are drawn with what lay behind them as they came to rest; once
// they move or part, everything behind them is drawn as it stands. Offscreen, or in a
// hidden window (OpenGL) when there is a display.
void closedCurtainsKeepWhatIsBehindThemUntilTheyMove(bool window) {
    Console console;
    auto p = drawingInto(window, 320, 480, console);
    ASSERT_TRUE(p->ok());
    Group stage;
    auto box = [&](float w, float h, Color c, float x, float y) {
        auto b = std::make_shared<Box>(w, h, c);
        b->setPosition(x, y);
        stage.insert(b);
        return b;
    };
    box(320, 480, {1, 1, 1, 1}, 160, 240);                 // the ground, opaque
    auto behind = box(20, 20, {1, 0, 0, 1}, 50, 240);       // moves behind the curtains
    auto left = box(160, 200, {0, 0, 0.5f, 1}, 80, 240);    // the curtains meet at x = 160
    auto right = box(160, 200, {0, 0.5f, 0, 1}, 240, 240);
    auto over = box(20, 20, {0, 0, 1, 1}, 100, 240);        // moves over them
    for (auto& c : {left, right}) {
        c->alpha = 0.9f;
        c->curtain = true;
    }
    auto frame = [&] {
        p->beginFrame();
        drawTree(stage, *p);
        return p->capture(true);
    };
    auto live = [&] {
        p->redraw(DrawPath::Unculled);
        return p->capture(true);
    };
    auto differing = [](const PixelImage& a, const PixelImage& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
        return n;
    };
    frame();
    frame();
    EXPECT_EQ(p->drawStats().curtains, 0) << "made before they hung still for two frames";
    frame();
    EXPECT_EQ(p->drawStats().curtains, 1);

    behind->x = 200;
    over->x = 220;
    PixelImage kept = frame();
    EXPECT_EQ(p->drawStats().curtains, 1);
    EXPECT_LT(p->drawStats().pixels, 1.5 * 320 * 480) << "what the curtains hide was drawn";
    // Only where the hidden box was and is now: what moves over them shows where it is.
    EXPECT_EQ(differing(kept, live()), 2u * 20 * 20);

    left->x = 79;  // apart: a gap shows what is behind
    PixelImage moved = frame();
    EXPECT_EQ(p->drawStats().curtains, 0);
    EXPECT_EQ(differing(moved, live()), 0u);

    left->x = 80;
    behind->x = 120;
    for (int f = 0; f < 3; ++f) kept = frame();
    EXPECT_EQ(p->drawStats().curtains, 1);
    EXPECT_EQ(differing(kept, live()), 0u) << "the picture kept from before they moved";
}

TEST(SdlDrawing, ClosedCurtainsKeepWhatIsBehindThemUntilTheyMove) { closedCurtainsKeepWhatIsBehindThemUntilTheyMove(false); }

TEST(SdlDrawing, ClosedCurtainsKeepWhatIsBehindThemUntilTheyMoveInAWindow) {
    if (!aDisplay()) GTEST_SKIP() << "no display";
    closedCurtainsKeepWhatIsBehindThemUntilTheyMove(true);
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

// Captions are measured when made and rendered when first drawn: the measure must be the
// size the rendering comes out at, for every caption of the game, at two densities.
TEST(SdlDrawing, ACaptionMeasuresWhatItRendersTo) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{480, 720}}) {
        DrawnGame g(w, h);
        ASSERT_TRUE(g.p->ok());
        SdlPlatform* p = g.p.get();
        GameRoot& game = g.game;
        Engine& engine = g.engine;
        game.s0.help.fill();
        game.s0.about.fill();
        size_t captions = 0;
        std::function<void(const DisplayObject&)> visit = [&](const DisplayObject& o) {
            auto* c = dynamic_cast<const Caption*>(&o);
            if (c && c->text().empty()) {
                EXPECT_EQ(c->width(), 0);
            }
            if (c && !c->text().empty()) {
                ++captions;
                int mw = 0, mh = 0;
                const int px = static_cast<int>(std::lround(c->size() * p->pixelScale()));
                EXPECT_TRUE(p->measureText(c->font(), px, c->text(), mw, mh)) << c->text();
                Texture t = p->renderText(c->font(), px, c->text(), {0, 0, 0, 1});
                EXPECT_EQ(mw, t.width) << c->text() << " at " << px;
                EXPECT_EQ(mh, t.height) << c->text() << " at " << px;
                EXPECT_FLOAT_EQ(c->width(), t.width / p->pixelScale()) << c->text();
                p->releaseTexture(t);
            }
            if (auto* kids = o.childList())
                for (const auto& k : *kids) visit(*k);
        };
        visit(engine.stage());
        EXPECT_GT(captions, 130u);
        int mw = 1, mh = 1;
        EXPECT_FALSE(p->measureText("fonts/none.ttf", 16, "Back", mw, mh));
        EXPECT_EQ(mw, 0);
        EXPECT_FALSE(p->measureText("fonts/NotoSerif-Regular.ttf", 16, "", mw, mh));
    }
}

// The title screen drawn at a large size must be the 320 by 480 picture, only sharper:
// averaged back down block by block, it matches the small one.
TEST(SdlDrawing, TheTitleScreenLooksTheSameAtEverySize) {
    auto title = [](int w, int h) {
        DrawnGame g(w, h);
        EXPECT_TRUE(g.p->ok());
        g.engine.advance(1100);
        g.p->beginFrame();
        g.engine.render();
        return g.p->capture(false);
    };
    // Mean colour of each 16 by 16 point block, per channel.
    auto blocks = [](const PixelImage& img) {
        const int bw = 20, bh = 30;
        std::vector<double> sum(static_cast<size_t>(bw) * bh * 3, 0), count(static_cast<size_t>(bw) * bh, 0);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                int b = (y * bh / img.height) * bw + x * bw / img.width;
                uint32_t px = img.pixels[static_cast<size_t>(y) * img.width + x];
                for (int c = 0; c < 3; ++c) sum[b * 3 + c] += (px >> (24 - 8 * c)) & 0xff;
                count[b] += 1;
            }
        for (size_t b = 0; b < count.size(); ++b)
            for (int c = 0; c < 3; ++c) sum[b * 3 + c] /= count[b];
        return sum;
    };
    const std::vector<double> small = blocks(title(320, 480));
    for (auto [w, h] : {std::pair{960, 1440}, std::pair{780, 1688}, std::pair{1080, 1920}, std::pair{1170, 2532},
                        std::pair{1280, 1920}, std::pair{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::vector<double> big = blocks(title(w, h));
        double worst = 0;
        for (size_t i = 0; i < small.size(); ++i) worst = std::max(worst, std::fabs(small[i] - big[i]));
        // Sharper edges shift a block's mean a little; a wrong wedge or a missing layer shifts it by far more.
        EXPECT_LT(worst, 24) << "a block of the picture differs by " << worst << " levels";
    }
}

}  // namespace
}  // namespace kal

namespace kal {
namespace {

struct PixelArea {
    int x, y, w, h;
};

// How many pixels of the content area, less its outermost ring (where the cover's own
// smoothed edge may fall), differ between two whole-output captures.
size_t differingInside(const PixelImage& a, const PixelImage& b, const PixelArea& content) {
    if (a.pixels.size() != b.pixels.size()) return a.pixels.size() + b.pixels.size();
    size_t n = 0;
    for (int y = content.y + 1; y + 1 < content.y + content.h; ++y)
        for (int x = content.x + 1; x + 1 < content.x + content.w; ++x) {
            size_t i = static_cast<size_t>(y) * a.width + x;
            n += (a.pixels[i] | 0xffu) != (b.pixels[i] | 0xffu);
        }
    return n;
}

// The largest difference of one colour channel of one pixel, over the content area less
// its outer ring. The output's own alpha is left out: nothing shows it, and SDL's blenders
// leave it at 254 or 255 as they happen to round.
int worstChannel(const PixelImage& a, const PixelImage& b, const PixelArea& content) {
    if (a.pixels.size() != b.pixels.size()) return 256;
    int worst = 0;
    for (int y = content.y + 1; y + 1 < content.y + content.h; ++y)
        for (int x = content.x + 1; x + 1 < content.x + content.w; ++x) {
            size_t i = static_cast<size_t>(y) * a.width + x;
            for (int c = 8; c < 32; c += 8)
                worst = std::max(worst, std::abs(static_cast<int>((a.pixels[i] >> c) & 0xff) -
                                                 static_cast<int>((b.pixels[i] >> c) & 0xff)));
        }
    return worst;
}

// The largest difference of one 16 by 16 point block's mean, over the content area.
double worstBlock(const PixelImage& a, const PixelImage& b, const PixelArea& content) {
    const int bs = std::max(1, content.w / 20);
    double worst = 0;
    for (int by = content.y; by + bs <= content.y + content.h; by += bs)
        for (int bx = content.x; bx + bs <= content.x + content.w; bx += bs)
            for (int c = 8; c < 32; c += 8) {
                double sa = 0, sb = 0;
                for (int y = by; y < by + bs; ++y)
                    for (int x = bx; x < bx + bs; ++x) {
                        size_t i = static_cast<size_t>(y) * a.width + x;
                        sa += (a.pixels[i] >> c) & 0xff;
                        sb += (b.pixels[i] >> c) & 0xff;
                    }
                worst = std::max(worst, std::fabs(sa - sb) / (bs * bs));
            }
    return worst;
}

// Each screen of a party, drawn the quick way (culled, clipped, rectangles copied, the
// cover only over the bars, what stands still kept as one picture, two still veils as one)
// and again with every quad drawn whole: inside the content area they must agree pixel for
// pixel (the veils within a level), and with the plain way of drawing (every quad a
// triangle fan) block by block. Offscreen, or in a hidden window with its own renderer.
void everyScreenLooksTheSameDrawnTheQuickWay(bool window, const char* renderer = nullptr) {
    for (auto size : {std::pair{320, 480}, std::pair{480, 720}, std::pair{640, 960}}) {
        // Plain names, not a structured binding: clang 14 cannot capture those in a lambda.
        const int w = size.first, h = size.second;
        DrawnGame g(w, h, window);
        ASSERT_TRUE(g.p->ok());
        if (renderer) {
            ASSERT_EQ(g.p->rendererName(), renderer);
        }
        SdlPlatform* p = g.p.get();
        Engine& engine = g.engine;
        GameRoot& game = g.game;
        const PixelArea content{(w - 320 * w / 320) / 2, (h - 480 * w / 320) / 2, w, 480 * w / 320};
        auto touch = [&](TouchPhase ph, float x, float y) { engine.touchEvent(ph, 0, x, y); };
        auto tap = [&](float x, float y) {
            touch(TouchPhase::Began, x, y);
            engine.advance(50);
            touch(TouchPhase::Ended, x, y);
        };
        auto look = [&](const std::string& screen) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + screen);
            // A few frames in a row, so that what stands still is drawn from its kept picture.
            for (int f = 0; f < 4; ++f) {
                engine.advance(34);
                p->beginFrame();
                engine.render();
                p->capture(true);
            }
            const PixelImage quick = p->capture(true);
            EXPECT_LT(p->drawStats().drawn, p->drawStats().quads) << "nothing was culled";
            const int veils = p->drawStats().veils;
            const int curtains = p->drawStats().curtains;
            p->redraw(DrawPath::Unculled);
            const PixelImage whole = p->capture(true);
            // Two veils blended once as one picture round differently from two blends, by a
            // level at the very most; anything else is drawn exactly as before.
            if (veils > 0) {
                EXPECT_LE(worstChannel(quick, whole, content), 1);
            } else if (curtains > 0) {
                // The closed curtains (rows 40.5 to 439.5 points, opaque) and the table behind
                // them, kept from when they came to rest: what moved behind since must not
                // show, by a tenth of a full swing at most. Around them, exactly.
                const double s = w / 320.0;
                const int y0 = static_cast<int>(std::lround(40.5 * s)), y1 = static_cast<int>(std::lround(439.5 * s));
                EXPECT_LE(worstChannel(quick, whole, {content.x, y0 - 1, content.w, y1 - y0 + 2}), 26);
                EXPECT_EQ(differingInside(quick, whole, {content.x, content.y, content.w, y0 - content.y + 1}), 0u);
                EXPECT_EQ(differingInside(quick, whole, {content.x, y1 - 1, content.w, content.y + content.h - y1 + 1}), 0u);
            } else {
                EXPECT_EQ(differingInside(quick, whole, content), 0u);
            }
            EXPECT_EQ(veils, screen == "party settings, 18 players" ? 1 : 0);
            EXPECT_EQ(curtains, screen == "reveal, curtains closed" ? 1 : 0);
            p->redraw(DrawPath::Fan);
            // Rectangles are copied smoothed where SDL's triangles took the nearest texel, which
            // moves a block of fine dots by up to about 25 levels; a lost or misplaced piece, far more.
            EXPECT_LT(worstBlock(quick, p->capture(true), content), 40);
        };
        engine.advance(1100);
        look("title");
        tap(160, 300);
        engine.advance(600);
        look("theme page");
        tap(267, 463);
        engine.advance(600);
        touch(TouchPhase::Began, 161, 96);  // the player count's knob, dragged to 18
        touch(TouchPhase::Moved, 400, 96);
        touch(TouchPhase::Ended, 400, 96);
        engine.advance(600);
        look("party settings, 18 players");
        tap(267, 463);
        engine.advance(600);
        look("page 3");
        tap(160, 260);
        engine.advance(600);
        look("players");
        tap(267, 463);
        engine.advance(1000);
        look("table");
        tap(100, 200);
        engine.advance(4300);
        look("reveal");
        engine.advance(1200);
        look("reveal, curtains closed");
        EXPECT_EQ(game.s0.party.playern, 18);
    }
}

TEST(SdlDrawing, EveryScreenLooksTheSameDrawnTheQuickWay) { everyScreenLooksTheSameDrawnTheQuickWay(false); }

// OpenGL where there is one (run the tests under `xvfb-run -a`): its own blending, its own
// rounding of the veils.
TEST(SdlDrawing, EveryScreenLooksTheSameDrawnTheQuickWayInAWindow) {
    if (!aDisplay()) GTEST_SKIP() << "no display";
    everyScreenLooksTheSameDrawnTheQuickWay(true);
}

// The software renderer in a window, the fallback where there is no OpenGL: it draws into
// the window's own pixels, laid out unlike an offscreen picture.
TEST(SdlDrawing, EveryScreenLooksTheSameDrawnTheQuickWayInASoftwareWindow) {
    if (!aDisplay()) GTEST_SKIP() << "no display";
    // As the environment tells SDL, which each platform's start and end of SDL keep.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    everyScreenLooksTheSameDrawnTheQuickWay(true, "software");
    unsetenv("SDL_RENDER_DRIVER");
}

// The game's pictures decoded ahead on threads make the same frames, and tell the same
// lines, as pictures decoded one by one when asked for.
TEST(DecodeAhead, TheGameStartsTheSameWithPicturesDecodedAhead) {
    struct Start {
        std::vector<uint32_t> title, setup;
        std::vector<std::string> console;
    };
    auto play = [](bool ahead) {
        Start out;
        Console console;
        SdlPlatform platform({.window = false, .width = 320, .height = 480, .audio = false,
                              .assetsDir = KALOVRA_ASSETS_DIR, .decodeAhead = ahead},
                             console);
        EXPECT_TRUE(platform.ok());
        Engine engine(platform, 5);
        GameRoot game(engine);
        game.start(kStartSwitch);
        auto frame = [&] {
            platform.beginFrame();
            engine.render();
            return platform.capture(false).pixels;
        };
        out.title = frame();
        engine.advance(1100);
        engine.touchEvent(TouchPhase::Began, 0, 160, 300);
        engine.touchEvent(TouchPhase::Ended, 0, 160, 300);
        engine.advance(600);
        out.setup = frame();
        out.console.assign(engine.console().lines().begin(), engine.console().lines().end());
        return out;
    };
    Start one = play(false), ahead = play(true);
    ASSERT_EQ(one.title.size(), 320u * 480u);
    EXPECT_TRUE(one.title == ahead.title) << "the first frame differs";
    EXPECT_TRUE(one.setup == ahead.setup) << "the theme page differs";
    EXPECT_EQ(one.console, ahead.console);
}

}  // namespace
}  // namespace kal
