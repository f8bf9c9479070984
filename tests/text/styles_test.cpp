/*
 * Checks the game's charsets and text styles against the real assets, where the layout tests use a
 * small made-up charset. Each test builds a text with one of the style functions, steps the
 * engine's clock where motion matters, and compares lines, widths or glyph states with the numbers
 * the style promises. The styles set up wobble, squeeze, wrapping and the marquee themselves, so
 * the tests never start these; fly-ins and fly-outs are started by the test, with the style's own
 * settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/Glyph.h"
#include "engine/text/TextFacility.h"
#include "engine/text/Utf8.h"
#include "game/Charsets.h"
#include "game/TextStyles.h"
#include "support/Fixture.h"

namespace kal {
namespace {

// The engine lives in the base class and is therefore constructed before text, which needs it. The
// constructor body then registers the charsets, so they are ready before a test makes its first
// text.
struct StylesFixture : test::EngineFixture {
    TextFacility text{engine};
    StylesFixture() { registerTableCharsets(text); }
    // Frame n falls at n * 1000 / kFps milliseconds, rounded down. Working from the frame count
    // instead of adding a fixed step keeps that rounding from building up.
    void nextFrame() { engine.advanceTo((engine.frameCount() + 1) * 1000 / Engine::kFps); }
};

TEST(Charsets, TheTableRegistersAllFourFromTheAssetsWithTheirOffsetsAndScale) {
    StylesFixture f;
    for (const auto& l : f.engine.console().lines()) EXPECT_EQ(l.rfind("ERROR:", 0), std::string::npos) << l;
    for (const char* name : {"FONT1", "FONT2", "FONT3", "FONT4"}) {
        const Charset* cs = f.text.charset(name);
        ASSERT_NE(cs, nullptr) << name;
        for (char32_t c : decodeUtf8(kCharacterList))
            EXPECT_NE(cs->glyph(c), nullptr) << name << " U+" << std::hex << static_cast<unsigned>(c);
        // Typographic marks sit where their plain forms do.
        EXPECT_EQ(cs->offset(U'\u2019'), cs->offset('\'')) << name;
        EXPECT_EQ(cs->offset(U'\u2026'), cs->offset('.')) << name;
        EXPECT_EQ(cs->offset(U'\u2013'), cs->offset('-')) << name;
    }
    EXPECT_EQ(f.text.charset("FONT4")->scale, 0.8f);
    EXPECT_EQ(f.text.charset("FONT1")->scale, 1);
    EXPECT_EQ(f.text.charset("FONT2")->offset(','), 37);
    EXPECT_EQ(f.text.charset("FONT3")->offset('-'), 4);

    // A plain EngineFixture is used because the constructor of StylesFixture would already have
    // registered FONT4, whose absence is checked below.
    test::EngineFixture other;
    TextFacility setupOnly(other.engine);
    registerCharsets(setupOnly);
    EXPECT_NE(setupOnly.charset("FONT3"), nullptr);
    EXPECT_EQ(setupOnly.charset("FONT4"), nullptr);
}

TEST(TitleStyle, ATurnTitleKeepsWobblingInStepWithTheClockAfterItsTextChanges) {
    StylesFixture f;
    auto title = makeTitle(f.text, "PLAYER 1'S TURN", 160, 22, 0.75f);
    f.engine.stage().insert(title);
    EXPECT_EQ(title->xScale, 0.75f);
    title->flyIn(turnTitleFlyIn());
    f.engine.advanceTo(2345);
    title->setText("PLAYER 4'S TURN");
    for (int i = 0; i < 3; ++i) f.nextFrame();
    // PLAYER, 4'S and TURN make 6 + 3 + 4 = 13 glyphs, as spaces have none.
    ASSERT_EQ(title->glyphs().size(), 13u);
    for (const auto& g : title->glyphs()) {
        // The angle depends on the clock and the glyph's index alone, so glyphs made by setText
        // fall in step without knowing when the wobble began. Glyphs the fly-in still hides are
        // checked too.
        double want = 25 * std::sin(static_cast<double>(f.engine.now()) / 500 + g->index);
        EXPECT_NEAR(g->rotation, want, 1e-3) << g->index;
        EXPECT_EQ(g->isVisible, f.engine.now() >= 2345 + (g->index - 1) * 50) << "the fly-in replays on the new glyphs";
    }
}

TEST(TitleStyle, ALongNameKeepsTheTurnTitleOnOneLineInsideItsBar) {
    StylesFixture f;
    auto title = makeTitle(f.text, "PLAYER 1'S TURN", 160, 22, 0.75f);
    f.engine.stage().insert(title);
    const float natural = title->layout().widest;
    for (const char* s : {"PLAYER 100'S TURN", "ALEXANDRIA'S TURN", "MARY JANE'S TURN", "WWWWWWWWWW'S TURN", "A'S TURN"}) {
        title->setText(s);
        const auto& lay = title->layout();
        EXPECT_EQ(lay.lines.size(), 1u) << s;
        // Layout widths are in the text's own units, before its scale. At 0.75 a limit of 300 on
        // screen allows a layout 400 wide.
        EXPECT_LE(lay.widest * title->xScale, 300.01f) << s;
        for (int t : {0, 400, 800, 1200}) {
            f.engine.advanceTo(5000 + t);  // the wobble turns the glyphs; none may leave the bar
            const Rect b = title->screenBounds();
            EXPECT_GE(b.left, 0) << s;
            EXPECT_LE(b.right, 320) << s;
            EXPECT_GE(b.top, 0) << s;
            EXPECT_LE(b.bottom, 44) << s;
        }
    }
    // Going back to the first text after the long ones shows that their shrinking is not carried
    // over.
    title->setText("PLAYER 1'S TURN");
    EXPECT_FLOAT_EQ(title->layout().widest, natural) << "a title that fits keeps its size";
}

// The squeeze gives a glyph the height 1 + 3 * (1 - x / widest). A single letter has its centre
// halfway along, so it gets 1 + 3 * 0.5 = 2.5.
TEST(NameLabelStyle, OneLetterStandsAtTwoAndAHalfAndTenLettersTaperToTheRight) {
    StylesFixture f;
    auto one = makeNameLabel(f.text, "W", 0, 0);
    ASSERT_EQ(one->glyphs().size(), 1u);
    EXPECT_FLOAT_EQ(one->glyphs()[0]->yScale, 2.5f);
    auto ten = makeNameLabel(f.text, "PLAYERNAME", 0, 0);
    ASSERT_EQ(ten->glyphs().size(), 10u);
    for (size_t i = 1; i < 10; ++i) EXPECT_GT(ten->glyphs()[i - 1]->yScale, ten->glyphs()[i]->yScale) << i;
    ten->setText("PLAYER 10");
    // More than 3.5 means the first glyph's centre lies within the first sixth of the new width: 1
    // + 3 * (1 - 1/6) = 3.5.
    EXPECT_GT(ten->glyphs()[0]->yScale, 3.5f) << "squeezed again after the new layout";
}

TEST(DareStyle, ALongDareWrapsIntoCentredLinesAndAnOverlongWordStaysWhole) {
    StylesFixture f;
    const std::string dare = "SWAP ONE PIECE OF CLOTHING WITH THE PLAYER ON YOUR LEFT, AND KEEP IT ON UNTIL YOUR NEXT TURN.";
    auto t = makeDare(f.text, dare, 160, 240);
    const auto& lay = t->layout();
    ASSERT_GE(lay.lines.size(), 3u);
    std::string joined;
    for (size_t k = 0; k < lay.lines.size(); ++k) {
        EXPECT_LE(lay.lineWidths[k], 300) << lay.lines[k];
        // The space at a break belongs to neither line, so joining the lines with one space each
        // must give the dare back. This works because the dare has no hyphen to break at.
        joined += (k ? " " : "") + lay.lines[k];
    }
    EXPECT_EQ(joined, dare);
    // Each line's drawn extent is centred on the text's position.
    size_t g = 0;
    for (const auto& line : lay.lines) {
        float left = 1e9f, right = -1e9f;
        for (char c : line) {
            if (c == ' ') continue;
            const auto& glyph = *t->glyphs()[g++];
            left = std::min(left, glyph.x - glyph.width / 2);
            right = std::max(right, glyph.x + glyph.width / 2);
        }
        EXPECT_NEAR((left + right) / 2, 0, 1e-3) << line;
    }

    t->setText("TRY SUPERCALIFRAGILISTICEXPIALIDOCIOUSLY NOW");
    EXPECT_EQ(t->layout().lines, (std::vector<std::string>{"TRY", "SUPERCALIFRAGILISTICEXPIALIDOCIOUSLY", "NOW"}));
    // The word alone is wider than the 300 wrap width, which shows that it was kept whole and not
    // made to fit.
    EXPECT_GT(t->layout().lineWidths[1], 300);
}

TEST(DareStyle, AFirstLineOfExactlyTheWrapWidthKeepsItsLastWord) {
    StylesFixture f;
    // "RUB NOSES WITH THE SPINNER FOR A" is 300 points in the dare style, the wrap width.
    auto t = makeDare(f.text, "RUB NOSES WITH THE SPINNER FOR A SWEET ESKIMO KISS.", 160, 240);
    // Stops the test before lines[0] is read from an empty list.
    ASSERT_FALSE(t->layout().lines.empty());
    EXPECT_EQ(t->layout().lines[0], "RUB NOSES WITH THE SPINNER FOR A");
    EXPECT_FLOAT_EQ(t->layout().lineWidths[0], 300);
}

TEST(DareStyle, FliesInGlyphByGlyphAndOutLastFirstBelowTheScreen) {
    StylesFixture f;
    auto t = makeDare(f.text, "KISS THE BOTTLE", 160, 240);
    f.engine.stage().insert(t);
    t->flyIn(dareFlyIn());
    const long long n = static_cast<long long>(t->glyphs().size());
    f.nextFrame();
    for (const auto& g : t->glyphs()) EXPECT_EQ(g->isVisible, f.engine.now() >= (g->index - 1) * 25) << g->index;
    // The 13th glyph starts at 12 * 25 = 300 and takes 500 to come to rest. The 34 on top leaves
    // time for a frame after that, as glyphs move only on frames.
    f.engine.advanceTo((n - 1) * 25 + 500 + 34);
    for (const auto& g : t->glyphs()) EXPECT_TRUE(g->isVisible && g->xScale == 1 && g->yScale == 1);

    t->flyOut(dareFlyOut());
    f.nextFrame();
    EXPECT_GT(t->glyphs().back()->y, 0) << "the last glyph leaves at once";
    EXPECT_EQ(t->glyphs().front()->y, 0);
    // The order is reversed on the way out: the first glyph waits 12 * 10 = 120, then takes 300.
    f.engine.advance((n - 1) * 10 + 300 + 34);
    for (const auto& g : t->glyphs()) EXPECT_TRUE(!g->isVisible && g->y == 530 && g->xScale == 4);
    // The fly-out moves and hides the glyphs, not the text, whose own position and alpha stay as
    // they were. A glyph's y of 530 is relative to the text's 240.
    EXPECT_EQ(t->alpha, 1);
    EXPECT_EQ(t->y, 240);
}

TEST(SloganStyle, AWindowOfFiveShowsSpinThenPinIAndComesRoundToTheStart) {
    StylesFixture f;
    const std::string slogan = "SPIN IT ! SPIN IT !! SPIN IT !!! ";
    auto t = makeSlogan(f.text, slogan, 0, 240, 5, 2);
    f.engine.stage().insert(t);
    std::vector<std::string> rows{t->shown()};
    // The slogan has 33 characters, so 35 rows are one full round and two more. The frame limit
    // ends the loop if the marquee stands still.
    for (int frame = 0; frame < 2000 && rows.size() < 35; ++frame) {
        f.nextFrame();
        // A row is recorded when it changes, so the indices below count characters fed in. That
        // holds as long as no frame feeds two, which would skip a row and shift those after it.
        if (t->shown() != rows.back()) rows.push_back(t->shown());
    }
    ASSERT_EQ(rows.size(), 35u);
    EXPECT_EQ(rows[0], "SPIN ");
    EXPECT_EQ(rows[1], "PIN I");
    EXPECT_EQ(rows[29], "!!! S");  // the last character, then the first comes in again
    EXPECT_EQ(rows[32], " SPIN");
    EXPECT_EQ(rows[33], "SPIN ");
    EXPECT_EQ(rows[34], "PIN I");
    // The last row, "PIN I", has five characters but four glyphs, because of its space.
    EXPECT_EQ(t->glyphs().size(), 4u);
}

}  // namespace
}  // namespace kal
