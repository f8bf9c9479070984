#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/text/Glyph.h"
#include "text/TextFixture.h"

namespace kal {
namespace {

using test::TextFixture;

float wobbleAt(long long t, int i) { return static_cast<float>(25 * std::sin(static_cast<double>(t) / 500 + i)); }

TEST(Wobble, FollowsTheClockAndTheIndexAlsoOnTheGlyphsOfANewText) {
    TextFixture f;
    auto t = f.make(f.tiny("AB A"));
    f.engine.advance(400);
    t->wobble();
    for (long long until : {1000LL, 1017LL, 2500LL}) {
        f.engine.advanceTo(until);
        if (until == 1017) t->setText("BA.B");  // mid-frame: new glyphs take the angle of now at once
        for (const auto& g : t->glyphs())
            EXPECT_NEAR(g->rotation, wobbleAt(f.engine.now(), g->index), 1e-3) << "t=" << f.engine.now();
    }
    ASSERT_EQ(t->glyphs().size(), 4u);
    EXPECT_EQ(t->glyphs()[3]->index, 4);  // spaces are not glyphs, so "AB A" counts 1 to 3
}

TEST(Squeeze, TallestAtTheLeftEndTaperingToTheRightAndKeptThroughNewText) {
    TextFixture f;
    TextOptions o = f.tiny("A");
    o.origin = HOrigin::Left;
    o.charSpacing = -2;
    auto t = f.make(o);
    t->squeeze();
    ASSERT_EQ(t->glyphs().size(), 1u);
    EXPECT_FLOAT_EQ(t->glyphs()[0]->yScale, 2.5f);  // its centre is halfway along
    EXPECT_FLOAT_EQ(t->glyphs()[0]->xScale, 1);

    t->setText("ABABABA BAB");
    ASSERT_EQ(t->glyphs().size(), 10u);
    for (size_t i = 1; i < t->glyphs().size(); ++i)
        EXPECT_GT(t->glyphs()[i - 1]->yScale, t->glyphs()[i]->yScale) << i;
    EXPECT_LT(t->glyphs()[0]->yScale, 4);
    EXPECT_GT(t->glyphs().back()->yScale, 1);
    const auto& first = *t->glyphs()[0];
    EXPECT_FLOAT_EQ(first.yScale, 1 + 3 * (1 - first.x / t->layout().widest));
}

// Four glyphs, 100 ms apart, each shrinking from 4 times its size over 200 ms.
FlyIn slowIn(bool restart = false) {
    FlyIn in;
    in.perGlyph = 100;
    in.time = 200;
    in.from.xScale = in.from.yScale = 4;
    in.restartOnChange = restart;
    return in;
}

// Right after a fly-in is applied: hidden, or, for the first glyph, whose tween has no
// delay, possibly already shown at its start values.
bool justFlyingIn(const Glyph& g) { return !g.isVisible || (g.index == 1 && g.xScale == 4); }

TEST(FlyIn, EachGlyphStaysHiddenUntilItsStartThenShrinksToRest) {
    TextFixture f;
    auto t = f.make(f.tiny("AB BA"));
    f.engine.advanceTo(500);
    t->flyIn(slowIn());
    const long long start = f.engine.now();
    for (const auto& g : t->glyphs()) EXPECT_TRUE(justFlyingIn(*g)) << g->index;
    while (f.engine.now() < start + 700) {
        f.engine.advance(1);
        if (f.engine.now() != f.engine.frameCount() * 1000 / Engine::kFps) continue;  // between frames nothing moves
        f.platform.renderer_.quads.clear();
        f.engine.render();
        size_t shown = 0;
        for (const auto& g : t->glyphs()) {
            long long begin = start + (g->index - 1) * 100;
            bool started = f.engine.now() >= begin;
            EXPECT_EQ(g->isVisible, started) << "glyph " << g->index << " at " << f.engine.now();
            if (!started) continue;
            ++shown;
            float p = std::min(1.f, static_cast<float>(f.engine.now() - begin) / 200);
            EXPECT_NEAR(g->xScale, 4 - 3 * p, 1e-4) << "glyph " << g->index << " at " << f.engine.now();
            EXPECT_FLOAT_EQ(g->yScale, g->xScale);
        }
        EXPECT_EQ(f.platform.renderer_.quads.size(), shown);
    }
    for (const auto& g : t->glyphs()) EXPECT_EQ(g->xScale, 1);
}

TEST(FlyOut, DuringAFlyInStopsItWhereItStandsThenLeavesLastGlyphFirst) {
    TextFixture f;
    auto t = f.make(f.tiny("ABAB"));
    t->flyIn(slowIn());
    f.engine.advanceTo(150);  // glyph 1 is most of the way in, glyph 2 just started, 3 and 4 not yet
    std::vector<float> stood;
    for (const auto& g : t->glyphs()) stood.push_back(g->xScale);
    ASSERT_TRUE(t->glyphs()[1]->isVisible);
    ASSERT_FALSE(t->glyphs()[2]->isVisible);

    FlyOut out;
    out.delay = 300;
    out.perGlyph = 50;
    out.time = 100;
    out.to.y = 530;
    out.to.xScale = out.to.yScale = 4;
    t->flyOut(out);
    f.engine.advanceTo(440);  // the fly-out has not begun; the rest of the fly-in must not go on
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t->glyphs()[i]->xScale, stood[i]) << i;
        EXPECT_EQ(t->glyphs()[i]->isVisible, i < 2) << i;
    }
    // Glyph k starts at 450 + (4 - k) * 50: glyph 2 at 550, glyph 1 at 600.
    f.engine.advanceTo(590);
    EXPECT_GT(t->glyphs()[1]->y, 0);
    EXPECT_EQ(t->glyphs()[0]->y, 0);
    EXPECT_FALSE(t->glyphs()[3]->isVisible) << "a glyph the fly-in never showed stays hidden";
    f.engine.advanceTo(800);
    for (const auto& g : t->glyphs()) {
        EXPECT_FALSE(g->isVisible);
        EXPECT_EQ(g->y, 530);
        EXPECT_EQ(g->xScale, 4);
    }
    EXPECT_EQ(t->glyphs().size(), 4u) << "flying out keeps the glyphs";
    t->setText("BB");
    for (const auto& g : t->glyphs()) EXPECT_TRUE(g->isVisible) << "a new text shows at rest";
}

TEST(FlyIn, ReplaysOnNewTextOnlyWhenMarkedAndNotForTheSameText) {
    for (bool restart : {true, false}) {
        TextFixture f;
        auto t = f.make(f.tiny("AB"));
        t->flyIn(slowIn(restart));
        f.engine.advance(1000);
        t->setText("AB");
        for (const auto& g : t->glyphs()) EXPECT_TRUE(g->isVisible && g->xScale == 1) << "same text: nothing replays";
        t->setText("BAB");
        for (const auto& g : t->glyphs()) {
            if (restart)
                EXPECT_TRUE(justFlyingIn(*g)) << g->index;
            else
                EXPECT_TRUE(g->isVisible && g->xScale == 1) << g->index;
        }
        f.engine.advance(1000);
        for (const auto& g : t->glyphs()) EXPECT_TRUE(g->isVisible && g->xScale == 1);
    }
}

TEST(FlyIn, ANewFlyInCancelsTheOldOnesTweensAndAPlainOneEndsTheReplay) {
    TextFixture f;
    auto t = f.make(f.tiny("ABAB"));
    t->flyIn(slowIn(true));
    f.engine.advanceTo(150);
    t->flyIn(slowIn(false));  // starts over: every glyph hidden again
    for (const auto& g : t->glyphs()) EXPECT_TRUE(justFlyingIn(*g)) << g->index;
    f.engine.advance(1000);
    for (const auto& g : t->glyphs()) EXPECT_EQ(g->xScale, 1);
    t->setText("BA");
    for (const auto& g : t->glyphs()) EXPECT_TRUE(g->isVisible);
}

// The characters of the row and the x of each glyph, keyed by how far into the endless
// feed the character is, so a character can be followed across a feed.
std::map<long long, float> rowPositions(const BitmapText& t, long long fedSoFar) {
    std::map<long long, float> out;
    const std::string row = t.shown();
    size_t gi = 0;
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] != ' ') out[fedSoFar + static_cast<long long>(i)] = t.glyphs()[gi++]->x;
    return out;
}

TEST(Marquee, ScrollsSpeedPointsAFrameFeedingOneCharacterInAsOneGoesOut) {
    TextFixture f;
    TextOptions o = f.tiny("AB A-B.");
    o.charSpacing = -2;
    auto t = f.make(o);
    t->wobble();
    t->marquee(4, 3, 5);
    EXPECT_EQ(t->shown(), "AB A");
    EXPECT_FLOAT_EQ(t->glyphs()[0]->x, 5 + 5);  // left end at the position plus the offset
    EXPECT_EQ(t->glyphs()[0]->rotation, 0) << "the marquee removes the wobble";

    const std::string full = "AB A-B.";
    long long fed = 0;
    auto before = rowPositions(*t, fed);
    auto window = [&](long long from) {
        std::string w;
        for (long long i = 0; i < 4; ++i) w += full[static_cast<size_t>((from + i) % 7)];
        return w;
    };
    for (int frame = 0; frame < 200; ++frame) {
        f.engine.advanceTo((f.engine.frameCount() + 1) * 1000 / Engine::kFps);
        // A short character after a long one can go out in the same frame.
        for (int feeds = 0; feeds < 2 && t->shown() != window(fed); ++feeds) ++fed;
        ASSERT_EQ(t->shown(), window(fed)) << "frame " << frame;
        std::string drawn;
        for (const auto& g : t->glyphs()) drawn += g->c;
        std::string want = t->shown();
        std::erase(want, ' ');
        ASSERT_EQ(drawn, want) << "frame " << frame;
        ASSERT_EQ(t->children().size(), t->glyphs().size()) << "frame " << frame << ": no glyph left behind";
        auto after = rowPositions(*t, fed);
        for (auto [slot, x] : after) {
            if (!before.count(slot)) continue;
            EXPECT_NEAR(x, before[slot] - 3, 1e-3) << "frame " << frame;
        }
        before = after;
    }
    EXPECT_GT(fed, 14) << "went round the text at least twice";
}

TEST(Marquee, DropsLineBreaksAndATextNoLongerThanTheWindowFeedsFromItsStart) {
    TextFixture f;
    TextOptions o = f.tiny("A|B");
    o.wrapWidth = 5;
    auto t = f.make(o);
    t->squeeze();
    t->marquee(5, 4);
    EXPECT_EQ(t->text(), "AB");
    EXPECT_EQ(t->shown(), "AB");
    EXPECT_EQ(t->glyphs()[0]->yScale, 1) << "the marquee removes the squeeze";
    EXPECT_EQ(t->glyphs()[1]->y, 0) << "one line";
    f.engine.advance(120);  // four frames move 16 points, past A's advance of 10
    EXPECT_EQ(t->shown(), "BA");
}

TEST(Effects, ADestroyedTextStopsAndIsNotKeptAliveByItsListener) {
    TextFixture f;
    std::weak_ptr<BitmapText> weak;
    {
        auto t = f.text.newText(f.tiny("AB"));
        t->wobble();
        t->marquee(1, 2);
        t->flyIn(slowIn());
        weak = t;
    }
    EXPECT_TRUE(weak.expired());
    f.engine.advance(2000);  // its listener and tweens find it gone and end
    EXPECT_EQ(f.engine.tweens().count(), 0u);
}

}  // namespace
}  // namespace kal
