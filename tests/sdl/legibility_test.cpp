#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameRoot.h"
#include "engine/Caption.h"
#include "engine/Console.h"
#include "engine/Dump.h"
#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/text/Glyph.h"
#include "engine/ui/Widget.h"
#include "setup/Setup.h"
#include "table/Table.h"

namespace kal {
namespace {

// What a party reads from across the circle, measured in the pixels of a picture at a
// phone's density (three pixels a point): how tall the letters stand, in millimetres on
// a 6.1-inch phone, and how far they stand out from what lies behind them.
constexpr double kMmPerPoint = 0.203;
constexpr int kDensity = 3;

double linear(unsigned v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of an RGBA8888 pixel.
double luminance(uint32_t px) {
    return 0.2126 * linear(px >> 24) + 0.7152 * linear((px >> 16) & 255) + 0.0722 * linear((px >> 8) & 255);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Shot {
    PixelImage img;
    // Luminances of the pixels inside a box of content points.
    std::vector<double> inside(const Rect& r) const {
        std::vector<double> out;
        const int x0 = std::max(0, static_cast<int>(std::ceil(r.left * kDensity)));
        const int x1 = std::min(img.width, static_cast<int>(std::floor(r.right * kDensity)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(r.top * kDensity)));
        const int y1 = std::min(img.height, static_cast<int>(std::floor(r.bottom * kDensity)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.push_back(luminance(img.pixels[static_cast<size_t>(y) * img.width + x]));
        return out;
    }
    // The rows of the first run, from the top of the box, holding a pixel brighter than
    // `bright`: the height of a line's letter fill, in points.
    double firstRunOfBrightRows(const Rect& r, double bright) const {
        int run = 0;
        bool started = false;
        for (int y = std::max(0, static_cast<int>(r.top * kDensity)); y < std::min(img.height, static_cast<int>(r.bottom * kDensity)); ++y) {
            bool lit = false;
            for (int x = std::max(0, static_cast<int>(r.left * kDensity)); x < std::min(img.width, static_cast<int>(r.right * kDensity)) && !lit; ++x)
                lit = luminance(img.pixels[static_cast<size_t>(y) * img.width + x]) > bright;
            if (lit) {
                started = true;
                ++run;
            } else if (started) {
                break;
            }
        }
        return static_cast<double>(run) / kDensity;
    }
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

Rect grown(Rect r, float by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

struct PhoneDenseGame {
    Console console;
    std::unique_ptr<SdlPlatform> p = std::make_unique<SdlPlatform>(
        SdlPlatform::Options{.window = false, .width = 320 * kDensity, .height = 480 * kDensity, .audio = false,
                             .assetsDir = KALOVRA_ASSETS_DIR},
        console);
    Engine engine{*p, 5};
    GameRoot game{engine};
    explicit PhoneDenseGame(const std::string& language = "en") {
        game.requestedLanguage = language;
        game.start();
    }
    void tap(float x, float y) {
        engine.touchEvent(TouchPhase::Began, 0, x, y);
        engine.advance(50);
        engine.touchEvent(TouchPhase::Ended, 0, x, y);
    }
    // Each tap given a second to settle: the way from one screen to the next.
    void tapEach(const std::vector<std::pair<float, float>>& taps) {
        for (auto [x, y] : taps) {
            tap(x, y);
            engine.advance(1000);
        }
    }
    // Through the first visit's pages to the table; the player count's knob dragged to
    // `dragTo` on the way, when given.
    void toTable(std::optional<float> dragTo = std::nullopt) {
        engine.advance(1100);
        tap(160, 300);
        engine.advance(600);
        tap(267, 463);
        engine.advance(600);
        if (dragTo) {
            engine.touchEvent(TouchPhase::Began, 0, 161, 96);
            engine.touchEvent(TouchPhase::Moved, 0, *dragTo, 96);
            engine.touchEvent(TouchPhase::Ended, 0, *dragTo, 96);
            engine.advance(600);
        }
        for (auto [x, y] : {std::pair{267.f, 463.f}, {160.f, 260.f}, {267.f, 463.f}}) {
            tap(x, y);
            engine.advance(600);
        }
        engine.advance(400);
    }
    Shot shot() {
        p->beginFrame();
        engine.render();
        return {p->capture(false)};
    }
};

TEST(Legibility, TheRevealReadsFromAcrossTheCircle) {
    PhoneDenseGame g;
    ASSERT_TRUE(g.p->ok());
    g.toTable();
    Table& b1 = g.game.b1;
    // Several turns: truths and dares, short prompts and long. A truth and a dare are
    // told apart at a glance: their cards differ in colour, not only in the word.
    std::vector<uint32_t> truthCard, dareCard;
    for (int turn = 0; turn < 6; ++turn) {
        g.tap(100, 200);
        g.engine.advance(4000 + 2500);  // the stop, the curtains and every letter landed
        SCOPED_TRACE("turn " + std::to_string(turn) + ": " + b1.promptText);
        ASSERT_TRUE(b1.promptKind);
        const Shot s = g.shot();
        const Rect prompt = b1.mtb1->screenBounds();
        const Rect face = b1.cardFace->screenBounds();
        (*b1.promptKind == PromptKind::Truth ? truthCard : dareCard)
            .push_back(s.img.pixels[static_cast<size_t>((face.bottom - 4) * kDensity) * s.img.width +
                                    static_cast<size_t>((face.left + 4) * kDensity)]);
        // The card's face where no letter reaches: left of every line.
        const Rect margin{face.left + 0.5f, face.top + 2, prompt.left - 0.5f, face.bottom - 2};
        ASSERT_GT(margin.width(), 1.f);
        const double cardLum = quantile(s.inside(margin), 0.5);

        const double measuredCap = s.firstRunOfBrightRows(prompt, 0.75);
        const double dumpedCap = b1.mtb1->capHeight();
        // The white fill stands a little over the capitals' height (round letters overshoot).
        EXPECT_GE(measuredCap, dumpedCap - 0.5);
        EXPECT_LE(measuredCap, dumpedCap + 1.8);
        if (b1.promptText.size() <= 60) EXPECT_GE(dumpedCap * kMmPerPoint, 3.5);
        EXPECT_GE(dumpedCap * kMmPerPoint, 2.8);
        // No seam and no table through the text: the card behind it is one flat colour.
        const std::vector<double> faceAll = s.inside(margin);
        EXPECT_LT(quantile(faceAll, 0.98) - quantile(faceAll, 0.02), 0.01);
        EXPECT_GE(contrast(quantile(s.inside(prompt), 0.97), cardLum), 4.5);

        const Rect heading = b1.heading->screenBounds();
        EXPECT_GE(contrast(quantile(s.inside(heading), 0.9), cardLum), 3.0);
        for (const auto& [label, plate] : {std::pair{b1.chosenName, b1.chosenPlate}, std::pair{b1.spinnerName, b1.spinnerPlate}}) {
            if (b1.pped == b1.ppod && label == b1.spinnerName) continue;
            const Rect l = label->screenBounds(), pl = plate->screenBounds();
            SCOPED_TRACE(label->text());
            EXPECT_GE(label->capHeight() * kMmPerPoint, 2.5);
            // Beside the letters, on the plate.
            const double plateLum = quantile(s.inside({pl.left + 1, pl.top + 1, l.left + 2, pl.bottom - 1}), 0.5);
            EXPECT_GE(contrast(quantile(s.inside(l), 0.9), plateLum), 3.0);
        }
        // The table's own captions, as tall as any a player must read.
        for (const char* name : {"SWITCHs", "mb19", "mb20", "mb36"}) {
            double cap = 0;
            std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& j) {
                if (j.contains("capHeight")) cap = std::max(cap, j["capHeight"].get<double>());
                for (const auto& c : j["children"]) find(c);
            };
            find(dumpTree(*g.game.ui.get(name)));
            EXPECT_GE(cap * kMmPerPoint, 2.5) << name;
        }
        g.tap(160, 362);
        g.engine.advance(1500);
    }
    ASSERT_FALSE(truthCard.empty());
    ASSERT_FALSE(dareCard.empty());
    auto blueOverRed = [](uint32_t px) { return static_cast<int>((px >> 8) & 255) - static_cast<int>(px >> 24); };
    for (uint32_t px : truthCard) EXPECT_GT(blueOverRed(px), 40);
    for (uint32_t px : dareCard) EXPECT_LT(blueOverRed(px), -40);
}

// The names on the circle: every letter at least 2.5 mm tall, gold on the dark table
// top at 4.5:1 or better, at 2, 10 and 18 players.
TEST(Legibility, TheCircleNamesReadOnTheirTableTop) {
    struct Case {
        std::optional<float> drag;
        int players;
    };
    for (const Case c : {Case{-200.f, 2}, Case{std::nullopt, 10}, Case{400.f, 18}}) {
        SCOPED_TRACE(c.players);
        PhoneDenseGame g;
        ASSERT_TRUE(g.p->ok());
        g.toTable(c.drag);
        ASSERT_EQ(g.game.s0.party.playern, c.players);
        const Shot s = g.shot();
        const auto& pnt = g.game.s0.circle.pnt;
        for (int i = 1; i <= c.players; ++i) {
            const BitmapText& label = *pnt[static_cast<size_t>(i)];
            SCOPED_TRACE(label.text());
            EXPECT_GE(label.capHeight() * kMmPerPoint, 2.5);
            // The table top beside the name: halfway round to the next seat, at the
            // name's middle, a square of two points.
            const double between = (i - 0.5) * 2 * 3.14159265358979323846 / c.players;
            const float bx = static_cast<float>(160 + 80 * std::sin(between)), by = static_cast<float>(240 - 80 * std::cos(between));
            const double top = quantile(s.inside({bx - 1, by - 1, bx + 1, by + 1}), 0.5);
            // The letters' fill: the brightest tenth of the pixels on the name's glyphs.
            std::vector<double> ink;
            for (const auto& glyph : label.glyphs()) {
                const Rect b = glyph->screenBounds();
                const Vec2 mid{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
                const auto near = s.inside({mid.x - 2, mid.y - 2, mid.x + 2, mid.y + 2});
                ink.insert(ink.end(), near.begin(), near.end());
            }
            EXPECT_GE(contrast(quantile(ink, 0.9), top), 4.5);
        }
    }
}

// The ink of a caption against what lies right behind it: most of a caption's box is
// its background, the darkest or brightest few pixels (whichever stands further off)
// its letters.
double captionContrast(const Shot& s, const Rect& box) {
    const std::vector<double> px = s.inside(box);
    const double back = quantile(px, 0.5);
    return std::max(contrast(quantile(px, 0.01), back), contrast(quantile(px, 0.99), back));
}

bool shownOnScreen(const DisplayObject& o) {
    for (const DisplayObject* at = &o; at; at = at->parent())
        if (at->alpha <= 0 || !at->isVisible) return false;
    const Rect r = o.screenBounds();
    return r.right > r.left && r.left >= 0 && r.right <= 320 && r.top >= 0 && r.bottom <= 480;
}

// Every widget's caption on every page and panel of the overlay: capitals at least 2.5 mm
// tall, 4.5:1 against the face or panel behind them, in English and in a long Latin and
// a Cyrillic language. A long translation may be drawn smaller to fit its widget; then
// it must fill it.
TEST(Legibility, EveryCaptionOfTheOverlayReadsAtArmsLength) {
    struct Screen {
        const char* name;
        std::vector<std::pair<float, float>> taps;  // from the screen before
        std::shared_ptr<Group> Setup::*layer;  // where its widgets live
    };
    const std::vector<Screen> screens = {
        {"title", {}, &Setup::shudGroup},
        {"party settings", {{160, 300}, {267, 463}}, &Setup::shudGroup},
        {"players", {{267, 463}}, &Setup::shudGroup},
        {"players, deleting", {{160, 260}, {53, 426}}, &Setup::shudGroup},
        {"a player's page", {{53, 426}, {160, 100}}, &Setup::shudGroup},
        {"the panel", {{53, 463}, {267, 463}, {273, 461}}, &Setup::b1tp3Group},
    };
    for (const char* language : {"en", "de", "ru"}) {
        SCOPED_TRACE(language);
        PhoneDenseGame g(language);
        ASSERT_TRUE(g.p->ok());
        g.engine.advance(1100);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name);
            g.tapEach(screen.taps);
            const Shot s = g.shot();
            int seen = 0;
            std::function<void(const DisplayObject&, const ui::Widget*)> walk = [&](const DisplayObject& o, const ui::Widget* w) {
                if (const auto* widget = dynamic_cast<const ui::Widget*>(&o)) w = widget;
                const auto* cap = dynamic_cast<const Caption*>(&o);
                if (cap && w && !cap->text().empty() && cap->text() != " " && shownOnScreen(*cap)) {
                    ++seen;
                    SCOPED_TRACE(w->name + " \"" + cap->text() + "\"");
                    const double mm = dumpTree(*cap)["capHeight"].get<double>() * kMmPerPoint;
                    const Rect r = cap->screenBounds(), box = w->screenBounds();
                    if (std::string(language) == "en")
                        EXPECT_GE(mm, 2.5);
                    else if (mm < 2.5)
                        EXPECT_GE(r.width(), 0.55f * box.width()) << "drawn at " << mm << " mm, yet not filling its widget";
                    if (w->enabled() && w->effectiveAlpha() > 0.9f) EXPECT_GE(captionContrast(s, r), 4.5);
                }
                if (const auto* group = dynamic_cast<const Group*>(&o))
                    for (const auto& c : group->children()) walk(*c, w);
            };
            walk(*(g.game.s0.*screen.layer), nullptr);
            EXPECT_GT(seen, 2);
        }
    }
}

// The overlay's panels are opaque: over the animated party backdrop and over the world
// map, every pixel inside a panel comes out the same.
TEST(Legibility, NothingShowsThroughTheOverlaysPanels) {
    struct Case {
        const char* screen;
        std::vector<std::pair<float, float>> taps;  // from the screen before
        std::vector<const char*> panels;
    };
    const std::vector<Case> cases = {
        {"party settings", {{160, 300}, {267, 463}}, {"boder1", "boder2", "boder3", "boder4", "boder5"}},
        {"the panel", {{267, 463}, {160, 260}, {267, 463}, {273, 461}}, {"boder31"}},
    };
    PhoneDenseGame g;
    ASSERT_TRUE(g.p->ok());
    g.engine.advance(1100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        g.tapEach(c.taps);
        std::vector<Shot> shots;
        for (int theme : {1, 3}) {
            g.game.s0.themePage.tchange(theme);
            g.engine.advance(1500);
            shots.push_back(g.shot());
        }
        for (const char* name : c.panels) {
            SCOPED_TRACE(name);
            // Inside the panel's gold edge.
            const Rect r = grown(g.game.ui.get(name)->screenBounds(), -4);
            ASSERT_GT(r.width(), 20.f);
            const auto a = shots[0].inside(r), b = shots[1].inside(r);
            ASSERT_EQ(a.size(), b.size());
            size_t differ = 0;
            for (size_t k = 0; k < a.size(); ++k) differ += std::fabs(a[k] - b[k]) > 0.002;
            EXPECT_EQ(differ, 0u) << "of " << a.size() << " pixels";
        }
    }
}

}  // namespace
}  // namespace kal
