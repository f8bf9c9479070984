/*
 * Checks where text layout puts glyphs, where it breaks lines, and what it reports about
 * characters a charset has no glyph for. The tables of cases build a text through the fixture,
 * then compare its glyphs, line strings and widths with figures worked out by hand from the
 * advances of a small charset. Where a case changes the charset or reads the console, it gets a
 * fixture of its own, because both would otherwise carry over into the next case. The remaining
 * tests cover drawing, and what a second setText keeps or replaces.
 */
#include <gtest/gtest.h>

#include "engine/text/Glyph.h"
#include "text/TextFixture.h"

namespace kal {
namespace {

using test::TextFixture;

// x and y are the glyph's centre relative to the text's position, with y growing downwards. A
// 10-wide A at the left end of a Left-origin line therefore has x 5.
struct Placed {
    char32_t c;
    float x, y;
};

std::vector<Placed> placed(const BitmapText& t) {
    std::vector<Placed> out;
    for (const auto& g : t.glyphs()) out.push_back({g->c, g->x, g->y});
    return out;
}

// The ASSERT leaves this helper but not the calling test. It keeps the loop from indexing past the
// shorter list, and the caller goes on with its next case, which is why each message carries the
// name of the case.
void expectPlaced(const BitmapText& t, const std::vector<Placed>& want, const std::string& what) {
    auto got = placed(t);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].c, want[i].c) << what << " glyph " << i;
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << what << " glyph " << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << what << " glyph " << i;
    }
}

// Worked example, "AB|A" centred: the widest line is 10 + 20 - 2 = 28, so it starts at -14. A is
// centred at -9; B starts 10 - 2 = 8 further on, at -6, and is centred at 4. The lone A sits at 0
// when centred and at -9 when flush left. In "||A||A" the empty middle line still takes its 16
// points, which puts the two As at -16 and 16.
TEST(TextLayout, PlacesGlyphCentresByAdvanceSpacingOriginAndAlignment) {
    struct Case {
        const char* what;
        const char* text;
        HOrigin origin;
        LineAlign align;
        float scale;
        std::vector<Placed> want;
    };
    // Spacing -2 and line spacing -4: "AB A" is 10 + 20 + 8 + 10 - 3 * 2 = 42 wide,
    // lines sit 20 - 4 = 16 apart.
    const std::vector<Case> cases = {
        {"one line, centred", "AB A", HOrigin::Centre, LineAlign::Centre, 1, {{'A', -16, 0}, {'B', -3, 0}, {'A', 16, 0}}},
        {"one line, left end at the position", "AB A", HOrigin::Left, LineAlign::Centre, 1,
         {{'A', 5, 0}, {'B', 18, 0}, {'A', 37, 0}}},
        {"short line centred in the widest", "AB|A", HOrigin::Centre, LineAlign::Centre, 1,
         {{'A', -9, -8}, {'B', 4, -8}, {'A', 0, 8}}},
        {"flush left", "AB|A", HOrigin::Centre, LineAlign::Left, 1, {{'A', -9, -8}, {'B', 4, -8}, {'A', -9, 8}}},
        {"leading breaks dropped, inner ones kept", "||A||A", HOrigin::Centre, LineAlign::Centre, 1,
         {{'A', 0, -16}, {'A', 0, 16}}},
        {"scale shrinks advances, spacing, offsets and pitch", "AB|A", HOrigin::Left, LineAlign::Centre, 0.5f,
         {{'A', 2.5f, -4}, {'B', 9, -4}, {'A', 7, 4}}},
        {"vertical offsets move the full stop down and the apostrophe up", "A.'", HOrigin::Left, LineAlign::Centre, 1,
         {{'A', 5, 0}, {'.', 10, 3}, {'\'', 12, -2}}},
    };
    for (const auto& c : cases) {
        TextFixture f;
        // Scale and offsets belong to the charset, so they are set before make lays the text out.
        // The offsets are set for each case but show only in the last, which alone has a full stop
        // and an apostrophe.
        f.text.setCharsetScale("T", c.scale);
        f.text.setCharOffset("T", '.', 3);
        f.text.setCharOffset("T", '\'', -2);
        TextOptions o = f.tiny(c.text);
        o.origin = c.origin;
        o.align = c.align;
        o.charSpacing = -2;
        o.lineSpacing = -4;
        expectPlaced(*f.make(o), c.want, c.what);
    }
}

TEST(TextLayout, GlyphsDrawAtTheirFrameFromTheCharsetImage) {
    TextFixture f;
    f.text.setCharsetScale("T", 0.5f);
    auto t = f.make(f.tiny("B"));
    ASSERT_EQ(t->glyphs().size(), 1u);
    const auto& g = *t->glyphs()[0];
    // The source rectangle stays in image pixels, 20 wide. The scale applies to the drawn size
    // alone, so 20 becomes 10.
    EXPECT_EQ(g.source.x, 10);
    EXPECT_EQ(g.source.w, 20);
    EXPECT_EQ(g.width, 10);
    EXPECT_EQ(g.height, 10);
    EXPECT_EQ(g.texture.width, 64);
    f.engine.render();
    ASSERT_EQ(f.platform.renderer_.quads.size(), 1u);
    EXPECT_EQ(f.platform.renderer_.quads[0].tex.id, g.texture.id);
}

// Worked example, "A AA-AB" at 44: "A AA-" takes 10 + 8 + 20 + 6 = 44 and fits, the next A
// overflows, and the hyphen is the later of the two break places. A hyphen stays at the end of its
// line, while a space at the break is dropped. In "A AA-B" at 40 the hyphen itself would reach 44,
// so the first break falls back to the space.
TEST(TextLayout, WrapsAtTheLaterOfLastSpaceAndLastHyphen) {
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    };
    // Spacing 0 here: A 10, B 20, hyphen 6, space 8.
    const std::vector<Case> cases = {
        {"AA AA AA", 30, {"AA", "AA", "AA"}},
        {"A AA-AB", 44, {"A AA-", "AB"}},           // the hyphen comes after the space
        {"A-A AB", 40, {"A-A", "AB"}},              // the space comes after the hyphen
        {"A AA-B", 40, {"A", "AA-", "B"}},          // a hyphen that overflows breaks at the space before
        {"A BBBBB A", 40, {"A", "BBBBB", "A"}},     // a word wider than the wrap stays whole
        {"BBBBB", 40, {"BBBBB"}},
        {" BBB", 30, {" BBB"}},                     // a leading space leaves no empty line
        {"AA AA|AA AA", 50, {"AA AA", "AA AA"}},
        {"AA AA AA", 0, {"AA AA AA"}},
    };
    TextFixture reusedFixture;
    // cs refers to a charset of reusedFixture, which is declared outside the loop so that the
    // reference outlives the fixture made in each round.
    const Charset& cs = *reusedFixture.text.charset("T");
    TextLayout reused;  // each case laid out over the one before, as a marquee does
    for (const auto& c : cases) {
        TextFixture f;
        TextOptions o = f.tiny(c.text);
        o.wrapWidth = c.wrap;
        auto t = f.make(o);
        EXPECT_EQ(t->layout().lines, c.lines) << c.text;
        // Three lines for "A BBBBB A" are followed by one for "BBBBB", so lines, glyphs or a width
        // left over from the case before would show up here.
        layoutText(cs, c.text, o, reused);
        EXPECT_EQ(reused.lines, c.lines) << "laid out again: " << c.text;
        EXPECT_EQ(reused.glyphs.size(), t->layout().glyphs.size()) << "laid out again: " << c.text;
        EXPECT_FLOAT_EQ(reused.widest, t->layout().widest) << "laid out again: " << c.text;
    }
}

// One factor shrinks advances, spacing, glyph size and line pitch together: 21 / 42 = 0.5. With a
// Left origin the centres 5, 18 and 37 become 2.5, 9 and 18.5, and the left end stays at 0.
TEST(TextLayout, AFitWidthShrinksAnOverlongLineAboutTheOriginInsteadOfWrapping) {
    struct Case {
        const char* what;
        const char* text;
        HOrigin origin;
        float fit;
        std::vector<Placed> want;
        float widthA;
    };
    // "AB A" at spacing -2 is 42 wide; a wrap width of 20 is asked for too and must not break it.
    // "AB|A" is 28 wide on lines 20 apart: halved, they close up to 10 apart.
    const std::vector<Case> cases = {
        {"fits as it is", "AB A", HOrigin::Centre, 42, {{'A', -16, 0}, {'B', -3, 0}, {'A', 16, 0}}, 10},
        {"half, centred", "AB A", HOrigin::Centre, 21, {{'A', -8, 0}, {'B', -1.5f, 0}, {'A', 8, 0}}, 5},
        {"half, left end kept", "AB A", HOrigin::Left, 21, {{'A', 2.5f, 0}, {'B', 9, 0}, {'A', 18.5f, 0}}, 5},
        {"half, two lines, both ways", "AB|A", HOrigin::Centre, 14, {{'A', -4.5f, -5}, {'B', 2, -5}, {'A', 0, 5}}, 5},
    };
    for (const auto& c : cases) {
        TextFixture f;
        TextOptions o = f.tiny(c.text);
        o.origin = c.origin;
        o.charSpacing = -2;
        o.wrapWidth = 20;
        o.fitWidth = c.fit;
        auto t = f.make(o);
        expectPlaced(*t, c.want, c.what);
        // A '|' still starts a new line under a fit width; the wrap width must not add another.
        EXPECT_EQ(t->layout().lines.size(), std::string(c.text).find('|') == std::string::npos ? 1u : 2u) << c.what;
        EXPECT_FLOAT_EQ(t->glyphs()[0]->width, c.widthA) << c.what;
        // A's cell is 10 by 20, so a height of twice the width shows that the glyph shrank equally
        // both ways.
        EXPECT_FLOAT_EQ(t->glyphs()[0]->height, c.widthA * 2) << c.what;
        EXPECT_LE(t->layout().widest, c.fit + 1e-4f) << c.what;
    }
    TextFixture f;
    TextOptions o = f.tiny("AB A");
    // The spacing is left at 0 here, so "AB A" is 48 wide and starts out shrunk. "A" is 10 wide,
    // under the 21, and the factor has to return to 1 instead of carrying over from the longer
    // text.
    o.fitWidth = 21;
    auto t = f.make(o);
    t->setText("A");
    EXPECT_FLOAT_EQ(t->glyphs()[0]->width, 10) << "a shorter text is drawn full size again";
    EXPECT_FLOAT_EQ(t->layout().fit, 1);
}

TEST(TextLayout, ALineOfExactlyTheWrapWidthStaysOnOneLine) {
    struct Case {
        const char* text;
        float scale, wrap;
        std::vector<std::string> lines;
    };
    // Spacing 0: "AA AA" is 10 + 10 + 8 + 10 + 10 = 48 wide at scale 1, and six "ABA"s
    // are 280 at scale 1, 84 at scale 0.3, where a float sum of the scaled advances
    // comes to 84.00001 and used to push the sixth word onto the next line.
    const std::vector<Case> cases = {
        {"AA AA", 1, 48, {"AA AA"}},
        {"AA AA", 1, 47.9f, {"AA", "AA"}},
        {"ABA ABA ABA ABA ABA ABA ABA", 0.3f, 84, {"ABA ABA ABA ABA ABA ABA", "ABA"}},
        {"ABA ABA ABA ABA ABA ABA ABA", 0.3f, 83.9f, {"ABA ABA ABA ABA ABA", "ABA ABA"}},
    };
    // The cases a tenth of a point narrower limit how much slack the comparison may give. At 83.9
    // five words take 232 * 0.3 = 69.6, the sixth would reach 84, and so it wraps and shares the
    // second line with the seventh.
    for (const auto& c : cases) {
        TextFixture f;
        f.text.setCharsetScale("T", c.scale);
        TextOptions o = f.tiny(c.text);
        o.wrapWidth = c.wrap;
        auto t = f.make(o);
        EXPECT_EQ(t->layout().lines, c.lines) << c.text << " at scale " << c.scale << ", wrap " << c.wrap;
    }
}

TEST(TextLayout, CharactersOutsideTheListAreSkippedWithOneError) {
    TextFixture f;
    auto t = f.make(f.tiny("AxB"));
    ASSERT_EQ(t->glyphs().size(), 2u);
    EXPECT_EQ(t->glyphs()[1]->c, 'B');
    EXPECT_EQ(t->text(), "AxB");
    // The skipped x adds no advance: 10 + 20 = 30. The text itself still keeps the character.
    EXPECT_EQ(t->layout().widest, 30);
    size_t errorLines = 0;
    for (const auto& l : f.engine.console().lines())
        if (l.find("ERROR:") == 0 && l.find("\"x\"") != std::string::npos) ++errorLines;
    EXPECT_EQ(errorLines, 1u);
}

// Text is UTF-8: each character, whatever its bytes, is one glyph, one advance and one
// place to break; one the charset lacks, or a broken byte, is the placeholder.
TEST(TextLayout, LaysOutCharactersNotBytes) {
    struct Case {
        const char* text;
        float wrap;
        std::u32string drawn;
        float widest;
        std::vector<std::string> lines;
        std::u32string missing;
    };
    // The last text is written as two adjacent literals because an A straight after \x99 would be
    // read as another hex digit.
    const Case cases[] = {
        {"\u00C9A", 0, U"\u00C9A", 22, {"\u00C9A"}, U""},
        {"\u0414\u00C9\u0414", 0, U"\u0414\u00C9\u0414", 40, {"\u0414\u00C9\u0414"}, U""},
        // A, space and É make exactly 30: the second É goes to the next line with it.
        {"A \u00C9\u00C9", 30, U"A\u00C9\u00C9", 24, {"A", "\u00C9\u00C9"}, U""},
        {"A\u0141A", 0, U"A?A", 28, {"A?A"}, U"\u0141"},
        {"A\xC3", 0, U"A?", 18, {"A?"}, U"\uFFFD"},
        {"\xE2\x80\x99" "A", 0, U"?A", 18, {"?A"}, U"\u2019"},
    };
    TextFixture f;
    for (const Case& c : cases) {
        TextOptions o;
        o.charset = "U";
        o.text = c.text;
        o.wrapWidth = c.wrap;
        auto t = f.make(o);
        std::u32string drawn;
        for (const auto& g : t->glyphs()) drawn += g->c;
        EXPECT_EQ(drawn, c.drawn) << c.text;
        EXPECT_FLOAT_EQ(t->layout().widest, c.widest) << c.text;
        EXPECT_EQ(t->layout().lines, c.lines) << c.text;
        EXPECT_EQ(t->layout().missing, c.missing) << c.text;
        // Measuring the last line by itself has to agree with the width the layout recorded,
        // including lines where a placeholder stands in.
        EXPECT_FLOAT_EQ(measureLine(*f.text.charset("U"), c.lines.back(), 0), t->layout().lineWidths.back()) << c.text;
    }
}

// A character that is missing twice is named once, and the names come in order of first
// appearance. The source, when there is one, goes in front of the text. In the quoted text the
// tab, the stray byte and the quote are escaped, and U+0009 and U+FFFD are listed by code without
// the character.
TEST(TextLayout, AMissingCharacterIsOneLineNamingWhereAndWhichAndShowsAsThePlaceholder) {
    struct Case {
        const char* text;
        const char* source;
        const char* line;
    };
    const Case cases[] = {
        {"A\u0141\u0141A\u00DF", "",
         "ERROR: text \"A\u0141\u0141A\u00DF\": charset U has no glyph for U+0141 \"\u0141\", U+00DF \"\u00DF\"; drawn as \"?\""},
        {"J\u00C9", "decks/en/dare-funny.txt:3",
         "ERROR: decks/en/dare-funny.txt:3: text \"J\u00C9\": charset U has no glyph for U+004A \"J\"; drawn as \"?\""},
        {"A\tA\xC3\"", "name 2",
         "ERROR: name 2: text \"A\\x09A\\xc3\\\"\": charset U has no glyph for U+0009, U+FFFD, U+0022 \"\\\"\"; drawn as \"?\""},
    };
    for (const Case& c : cases) {
        TextFixture f;
        TextOptions o;
        o.charset = "U";
        o.source = c.source;
        o.text = c.text;
        f.make(o);
        std::vector<std::string> errors;
        // With a start position of 0, rfind can match only at the beginning of the line, so this
        // is a prefix test.
        for (const auto& l : f.engine.console().lines())
            if (l.rfind("ERROR:", 0) == 0) errors.push_back(l);
        EXPECT_EQ(errors, std::vector<std::string>{c.line}) << c.text;
    }
    // A charset without the placeholder leaves the character out, and says so.
    TextFixture f;
    f.make(f.tiny("A\u00C9"));
    EXPECT_EQ(f.engine.console().lines().back(),
              "ERROR: text \"A\u00C9\": charset T has no glyph for U+00C9 \"\u00C9\"; left out");
}

TEST(TextLayout, SameTextAgainChangesNothing) {
    TextFixture f;
    auto t = f.make(f.tiny("AB"));
    // This copies the list of pointers, not the glyphs, so the change through first[0] below moves
    // the text's own glyph.
    auto first = t->glyphs();
    first[0]->x += 7;  // stands for anything an effect did to a glyph
    t->setText("AB");
    EXPECT_EQ(t->glyphs(), first);
    // The 7 points survive only if setText leaves the glyphs alone when the text is equal; a new
    // layout would put x back at restX.
    EXPECT_EQ(t->glyphs()[0]->x, first[0]->restX + 7);
    t->setText("BA");
    EXPECT_NE(t->glyphs()[0], first[0]);
    EXPECT_EQ(t->glyphs()[0]->c, 'B');
    EXPECT_EQ(t->text(), "BA");
}

}  // namespace
}  // namespace kal
