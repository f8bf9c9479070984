/*
 * Checks how a charset is built from a table of glyph rectangles and an image, and how texts that
 * use it follow when it changes. A test registers a charset by name in a TextFixture, mostly from
 * table text written inline, then looks up frames by character, inspects the glyphs of a text laid
 * out from it, or reads the quads a render leaves in the fake platform's renderer. Table faults
 * are read back from the engine's console, where they add up over the registrations of one test.
 * Where a test invents an image, it sets the fake size before registering.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Dump.h"
#include "engine/text/Glyph.h"
#include "game/Charsets.h"
#include "text/TextFixture.h"

namespace kal {
namespace {

using test::TextFixture;

std::vector<std::string> errors(Engine& e) {
    // Nothing is cleared between calls, so a second call in the same test returns the earlier
    // errors again; the counts expected below are running totals for the fixture.
    std::vector<std::string> out;
    // rfind with position 0 can match only at the very start, so a line that merely has the word
    // further in is passed over.
    for (const auto& l : e.console().lines())
        if (l.rfind("ERROR:", 0) == 0) out.push_back(l);
    return out;
}

TEST(Charset, FramesFollowTheCharacterListAndLineHeightIsTheTallest) {
    TextFixture f;
    const Charset* cs = f.text.charset("T");
    ASSERT_NE(cs, nullptr);
    EXPECT_TRUE(errors(f.engine).empty());
    ASSERT_NE(cs->glyph('B'), nullptr);
    EXPECT_EQ(cs->glyph('B')->rect.x, 10);
    EXPECT_EQ(cs->glyph('B')->width, 20);
    EXPECT_EQ(cs->glyph('.')->rect.x, 40);
    // Z is not in the character list, so the lookup gives null rather than some default frame.
    EXPECT_EQ(cs->glyph('Z'), nullptr);
    // The five heights are 20, 20, 4, 6 and 4.
    EXPECT_EQ(cs->lineHeight(), 20);
}

TEST(Charset, MalformedLinesAreReportedByLineAndLaterFramesKeepTheirCharacters) {
    TextFixture f;
    std::string table = test::kTinyTable;
    table.replace(table.find("x=10 y=0"), 8, "x=zz y=0");         // B's line, line 6
    // 62 plus the width of 4 ends at 66, two texels past the image's edge.
    table.replace(table.find("x=40 y=0"), 8, "x=62 y=0");         // the full stop runs off the 64-wide image
    table.insert(table.find("char id=45"), "bogus line here\n");  // line 7
    f.text.registerCharsetFromText("T", table, "tiny.fnt", "tiny.png", test::kTinyChars, 8);
    auto errs = errors(f.engine);
    ASSERT_EQ(errs.size(), 3u);
    EXPECT_NE(errs[0].find("tiny.fnt:6:"), std::string::npos) << errs[0];
    EXPECT_NE(errs[1].find("tiny.fnt:7:"), std::string::npos) << errs[1];
    EXPECT_NE(errs[2].find("tiny.fnt:10:"), std::string::npos) << errs[2];
    // Every module that draws a charset registers it again: the same faults are not told twice.
    f.text.registerCharsetFromText("T", table, "tiny.fnt", "tiny.png", test::kTinyChars, 8);
    EXPECT_EQ(errors(f.engine).size(), 3u);
    const Charset* cs = f.text.charset("T");
    EXPECT_EQ(cs->glyph('B'), nullptr);
    EXPECT_EQ(cs->glyph('.'), nullptr);
    ASSERT_NE(cs->glyph('-'), nullptr);
    // The table is matched to the list by position, so B's broken line must still use up its
    // place; if it did not, the hyphen's rectangle would be filed under B. The bogus line is no
    // char line and uses up none.
    EXPECT_EQ(cs->glyph('-')->rect.x, 30);

    auto t = f.make(f.tiny("AB-"));
    // B has no frame and this charset has no placeholder to stand in for it, so B is left out and
    // the hyphen becomes the second glyph.
    ASSERT_EQ(t->glyphs().size(), 2u);
    EXPECT_EQ(t->glyphs()[1]->c, '-');
}

TEST(Charset, MissingTableOrImageRegistersEmptyAndItsTextsDrawNothing) {
    struct Case {
        const char* table;
        const char* image;
        const char* named;
    };
    for (Case c : {Case{"fonts/nope.fnt", "fonts/Small4_Gold.png", "fonts/nope.fnt"},
                   Case{"fonts/Small4_Gold.fnt", "fonts/nope.png", "fonts/nope.png"}}) {
        // A fresh fixture for each case, since errors left on the console by the first would spoil
        // the count of the second.
        TextFixture f;
        f.text.registerCharset("X", c.table, c.image, kCharacterList, 10);
        // The repeat registration must add no second error; the count of one below covers both
        // calls.
        f.text.registerCharset("X", c.table, c.image, kCharacterList, 10);
        auto errs = errors(f.engine);
        ASSERT_EQ(errs.size(), 1u) << c.named;
        EXPECT_NE(errs[0].find(c.named), std::string::npos) << errs[0];
        ASSERT_NE(f.text.charset("X"), nullptr);

        TextOptions o;
        o.charset = "X";
        o.text = "A1 0";
        auto t = f.make(o);
        // The effects, the clock and the renderer are all run over a text with no glyphs, because
        // each of them has to cope with an empty list.
        t->wobble();
        EXPECT_TRUE(t->glyphs().empty());
        t->marquee(3, 2);
        f.engine.advance(500);
        f.engine.render();
        EXPECT_TRUE(t->glyphs().empty());
        EXPECT_TRUE(f.platform.renderer_.quads.empty());
        EXPECT_EQ(errors(f.engine).size(), 1u) << "an empty charset is reported once, at registration";
    }
}

TEST(Charset, AnEmptyTableOrStrayBytesAreToldByName) {
    struct Case {
        const char* table;
        const char* told;
    };
    for (Case c : {Case{"", "ERROR: tiny.fnt: no char lines; the texts of charset E draw nothing"},
                   Case{" \n\n", "ERROR: tiny.fnt: no char lines; the texts of charset E draw nothing"},
                   Case{"char id=65 x=0 y=0 width=10 height=20\n\xff\x1b\xfe junk\n",
                        "ERROR: tiny.fnt:2: unknown line \"\\xff\\x1b\\xfe\""}}) {
        TextFixture f;
        f.text.registerCharsetFromText("E", c.table, "tiny.fnt", "tiny.png", "A", 8);
        EXPECT_EQ(errors(f.engine), std::vector<std::string>{c.told}) << c.table;
    }
}

// A rectangle at the far end of an int is outside the image, not an overflow; a table of
// faults tells the first few and counts the rest.
TEST(Charset, AHostileTableIsToldInAFewLines) {
    TextFixture f;
    // x is the largest 32-bit int, so adding the width of 1 in that type would overflow, and a
    // wrapped negative edge could pass for one inside the image.
    f.text.registerCharsetFromText("E", "char id=65 x=2147483647 y=0 width=1 height=20\n", "far.fnt", "tiny.png", "A", 8);
    EXPECT_EQ(errors(f.engine).size(), 1u);
    EXPECT_NE(errors(f.engine)[0].find("far.fnt:1: glyph rectangle lies outside"), std::string::npos);
    EXPECT_EQ(f.text.charset("E")->glyph('A'), nullptr);

    std::string junk;
    for (int i = 0; i < 1000; ++i) junk += "junk\n";
    f.text.registerCharsetFromText("J", junk, "junk.fnt", "tiny.png", "A", 8);
    const auto errs = errors(f.engine);
    // One error is left from far.fnt, then come the faults told one by one, then the two closing
    // lines. With 1000 junk lines and 995 not told, the limit works out at 5, so a change to
    // kMaxTableFaultsTold needs the literal 995 below changed too.
    ASSERT_EQ(errs.size(), 1 + kMaxTableFaultsTold + 2);
    EXPECT_EQ(errs[errs.size() - 2], "ERROR: junk.fnt: no char lines; the texts of charset J draw nothing");
    EXPECT_EQ(errs.back(), "ERROR: junk.fnt: 995 more faults not told");
}

TEST(Charset, RegisteringAgainReplacesScaleAndOffsets) {
    TextFixture f;
    f.text.setCharsetScale("T", 0.5f);
    f.text.setCharOffset("T", '.', 3);
    EXPECT_EQ(f.text.charset("T")->scale, 0.5f);
    EXPECT_EQ(f.text.charset("T")->offset('.'), 3);
    f.text.registerCharsetFromText("T", test::kTinyTable, "tiny.fnt", "tiny.png", test::kTinyChars, 8);
    // Registering puts the scale back to 1 and the offsets to 0, so a caller that wants its own
    // values has to set them after each registration, not before.
    EXPECT_EQ(f.text.charset("T")->scale, 1);
    EXPECT_EQ(f.text.charset("T")->offset('.'), 0);

    f.text.setCharsetScale("NOPE", 2);
    auto errs = errors(f.engine);
    // Exactly one error also shows that the scale and offset calls on the known charset reported
    // nothing.
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].find("NOPE"), std::string::npos);
}

// The tiny charset's table at three texels a point: the same glyphs in points.
std::string tripled() {
    return "info face=\"Tiny\" size=60 density=3\n"
           "page id=0 file=\"tiny3.png\"\n"
           "char id=65 x=0 y=0 width=30 height=60\n"
           "char id=66 x=30 y=0 width=60 height=60\n"
           "char id=45 x=90 y=0 width=18 height=12\n"
           "char id=39 x=108 y=0 width=12 height=18\n"
           "char id=46 x=120 y=0 width=12 height=12\n";
}

TEST(Charset, AnImageAtThreeTexelsAPointIsDrawnAtTheOutputsDensity) {
    TextFixture f;
    f.platform.fakeSizes["tiny3.png"] = {192, 96};
    struct Case {
        float pixelScale;
        int level;  // texels a point drawn
    };
    // The level is the pixel scale rounded up to a whole number, but no more than the image's own
    // 3: 1.5 gives 2, 2.625 gives 3, and 4 stays at 3.
    for (const Case c : {Case{1, 1}, Case{1.5f, 2}, Case{2, 2}, Case{2.625f, 3}, Case{4, 3}}) {
        f.platform.scale = c.pixelScale;
        f.text.registerCharsetFromText("T3", tripled(), "tiny3.fnt", "tiny3.png", test::kTinyChars, 8);
        EXPECT_TRUE(errors(f.engine).empty()) << c.pixelScale;
        auto o = f.tiny("AB");
        o.charset = "T3";
        auto t = f.make(o);
        EXPECT_FLOAT_EQ(t->layout().widest, 30) << "sizes stay in points at " << c.pixelScale;
        ASSERT_EQ(t->glyphs().size(), 2u);
        const Glyph& b = *t->glyphs()[1];
        EXPECT_FLOAT_EQ(b.width, 20);
        // At level 2 the texture is 192 * 2 / 3 = 128 wide and B's source starts at 20 and is 40
        // wide, while its width in points stays 20.
        EXPECT_EQ(b.texture.width, 192 * c.level / 3) << c.pixelScale;
        EXPECT_EQ(b.source.x, 10 * c.level) << c.pixelScale;
        EXPECT_EQ(b.source.w, 20 * c.level) << c.pixelScale;
        t->removeSelf();
    }
}

TEST(Charset, AWindowMovedToADenserScreenDrawsItsGlyphsFromTheFullImage) {
    TextFixture f;
    f.platform.fakeSizes["tiny3.png"] = {192, 96};
    f.text.registerCharsetFromText("T3", tripled(), "tiny3.fnt", "tiny3.png", test::kTinyChars, 8);
    auto o = f.tiny("AB");
    o.charset = "T3";
    auto t = f.make(o);
    // The scale changes after the text was laid out, with no new registration or setText, so the
    // render alone has to pick up the denser image.
    f.platform.scale = 3;
    // Quads from any earlier render are dropped, so the count of two belongs to this one.
    f.platform.renderer_.quads.clear();
    f.engine.render();
    ASSERT_EQ(f.platform.renderer_.quads.size(), 2u);
    EXPECT_EQ(f.platform.renderer_.quads[1].tex.width, 192);
    EXPECT_EQ(f.platform.renderer_.quads[1].src.x, 30);
    EXPECT_EQ(f.platform.renderer_.quads[1].src.w, 60);
}

TEST(Charset, ADensityOutOfRangeIsToldAndTheTableReadAsOneTexelAPoint) {
    TextFixture f;
    f.platform.fakeSizes["tiny3.png"] = {192, 96};
    // One value below the range, one above it and one that is no number.
    for (const char* bad : {"0", "9", "two"}) {
        std::string table = tripled();
        table.replace(table.find("density=3"), 9, std::string("density=") + bad);
        f.text.registerCharsetFromText("T3", table, "tiny3.fnt", "tiny3.png", test::kTinyChars, 8);
        auto errs = errors(f.engine);
        EXPECT_TRUE(std::any_of(errs.begin(), errs.end(),
                                [](const std::string& e) { return e.find("tiny3.fnt:1: density") != std::string::npos; }))
            << bad;
        ASSERT_NE(f.text.charset("T3")->glyph('A'), nullptr) << bad;
        // Read at one texel a point, A keeps its 30 texels as 30 points; a density of 3 would have
        // made it 10.
        EXPECT_FLOAT_EQ(f.text.charset("T3")->glyph('A')->width, 30) << bad;
    }
}

// A text's drawn cap height: the table's capHeight in points, times the charset's
// scale, the text's own and its parent's, and the smallest rise a squeeze gives.
TEST(TextDump, GivesTheCapHeightAsDrawn) {
    TextFixture f;
    f.platform.fakeSizes["tiny3.png"] = {192, 96};
    std::string table = tripled();
    table.replace(table.find("density=3"), 9, "density=3 capHeight=45");
    f.text.registerCharsetFromText("T3", table, "tiny3.fnt", "tiny3.png", test::kTinyChars, 8);
    // This has to follow the registration, which sets the scale back to 1.
    f.text.setCharsetScale("T3", 0.8f);
    auto holder = std::make_shared<Group>();
    holder->setScale(2);
    struct Case {
        float scale, rotation;
        bool squeezed;
        double cap;
    };
    for (const Case c : {Case{1, 0, false, 24}, Case{0.5f, 0, false, 12}, Case{1, 90, false, 24}, Case{1, 0, true, 32}}) {
        auto o = f.tiny("AB");
        o.charset = "T3";
        auto t = f.make(o);
        holder->insert(t);
        t->setScale(c.scale);
        t->rotation = c.rotation;
        // A squeeze raises every letter; the least raised is B, whose centre stands two
        // thirds along the line: a third taller.
        if (c.squeezed) t->squeeze(1);
        EXPECT_NEAR(dumpTree(*t)["capHeight"].get<double>(), c.cap, 0.01) << c.scale << " " << c.rotation;
        t->removeSelf();
    }
    table.replace(table.find("capHeight=45"), 12, "capHeight=-2");
    f.text.registerCharsetFromText("T3", table, "tiny3.fnt", "tiny3.png", test::kTinyChars, 8);
    auto errs = errors(f.engine);
    EXPECT_TRUE(std::any_of(errs.begin(), errs.end(),
                            [](const std::string& e) { return e.find("tiny3.fnt:1: capHeight") != std::string::npos; }));
    // A negative height is reported and not stored; the field stays at 0.
    EXPECT_EQ(f.text.charset("T3")->capHeight, 0);
}

// The game's tables name their characters by id, so a table cut to fewer (the
// browser's) needs no list beside it; the line's height is that of the plain letters.
TEST(Charset, ATableWithoutAListTakesItsCharactersFromTheIds) {
    TextFixture f;
    f.platform.fakeSizes["w.png"] = {64, 32};
    const std::string table =
        "chars count=3\n"
        "char id=65 x=0 y=0 width=10 height=20\n"
        "char id=201 x=10 y=0 width=10 height=30\n"
        "char x=20 y=0 width=10 height=20\n";
    // The empty character list is what makes the ids count.
    f.text.registerCharsetFromText("W", table, "w.fnt", "w.png", "", 8);
    const Charset& cs = *f.text.charset("W");
    ASSERT_NE(cs.glyph('A'), nullptr);
    ASSERT_NE(cs.glyph(0xC9), nullptr);
    EXPECT_EQ(cs.glyph(0xC9)->rect.x, 10);
    // The line without an id is dropped, not filed under code 0.
    EXPECT_EQ(cs.glyph(0), nullptr);
    EXPECT_EQ(errors(f.engine), std::vector<std::string>{"ERROR: w.fnt:4: char line without a character's id"});
    EXPECT_EQ(cs.lineHeight(), 20) << "the accented capital's marks reach into the gap between lines";
    f.text.registerCharsetFromText("E", "char id=201 x=10 y=0 width=10 height=30\n", "e.fnt", "w.png", "", 8);
    EXPECT_EQ(f.text.charset("E")->lineHeight(), 30) << "with no plain letter, the tallest of all";
}

// The browser writes a fuller sheet over the first visit's, its letters elsewhere: a text
// shown before draws each letter from the new sheet at its new place, and one laid out as
// the placeholder stays the placeholder until it is laid out again.
TEST(Charset, ShownTextsDrawFromASheetRegisteredAgainFromItsFile) {
    TextFixture f;
    f.platform.fakeSizes["v.png"] = {64, 32};
    f.text.registerCharsetFromText("V", "char id=65 x=0 y=0 width=10 height=20\nchar id=63 x=10 y=0 width=8 height=20\n",
                                   "v.fnt", "v.png", "", 8);
    TextOptions o;
    o.charset = "V";
    o.text = "A\u0414";
    auto t = f.make(o);
    ASSERT_EQ(t->glyphs().size(), 2u);
    const int before = f.text.charset("V")->texture.id;

    // Releasing the picture first makes the next registration load v.png again under a new texture
    // id; the ids must differ for the checks below to mean anything.
    f.engine.releasePicture("v.png");
    f.text.registerCharsetFromText("V",
                                   "char id=1044 x=0 y=0 width=14 height=20\nchar id=65 x=20 y=0 width=10 height=20\n"
                                   "char id=63 x=40 y=0 width=8 height=20\n",
                                   "v.fnt", "v.png", "", 8);
    const int after = f.text.charset("V")->texture.id;
    ASSERT_NE(after, before);
    EXPECT_NE(std::find(f.platform.released.begin(), f.platform.released.end(), before), f.platform.released.end());
    // Shown glyphs take up the new sheet as they are drawn, so the tree is drawn before they are
    // inspected.
    drawTree(f.engine.stage(), f.platform.renderer());
    for (const auto& g : t->glyphs()) EXPECT_EQ(g->texture.id, after) << static_cast<unsigned>(g->c);
    EXPECT_EQ(t->glyphs()[0]->frame.x, 20);
    // The first sheet had no U+0414, so this glyph was laid out as the question mark. It follows
    // that mark to x=40, even though the new sheet does have the letter, at x=0.
    EXPECT_EQ(t->glyphs()[1]->frame.x, 40);
    EXPECT_EQ(t->glyphs()[1]->frame.w, 8);

    // setText lays the text out afresh, so U+0414 now gets its own frame, 14 wide.
    t->setText("\u0414A");
    ASSERT_EQ(t->glyphs().size(), 2u);
    EXPECT_EQ(t->glyphs()[0]->frame.x, 0);
    EXPECT_EQ(t->glyphs()[0]->frame.w, 14);
    EXPECT_EQ(t->glyphs()[1]->frame.x, 20);
}

TEST(Charset, FindsEachFrameByCodePoint) {
    TextFixture f;
    const Charset& cs = *f.text.charset("U");
    EXPECT_EQ(cs.chars(), U"A\u00C9\u0414?");
    struct Case {
        char32_t c;
        int x;  // -1: no frame
    };
    // The misses are near ones: 0xC3 is the first UTF-8 byte of U+00C9, 0xE9 is its small letter,
    // 0x415 comes right after a listed character, and 0x10414 equals 0x414 in its low 16 bits, so
    // a lookup by byte or by a cut-down code would wrongly find a frame.
    for (Case c : {Case{'A', 0}, Case{0xC9, 10}, Case{0x414, 22}, Case{'?', 36}, Case{0xC3, -1}, Case{0xE9, -1},
                   Case{0x415, -1}, Case{0x10414, -1}, Case{0, -1}}) {
        const GlyphFrame* g = cs.glyph(c.c);
        if (c.x < 0) {
            EXPECT_EQ(g, nullptr) << static_cast<unsigned>(c.c);
        } else {
            ASSERT_NE(g, nullptr) << static_cast<unsigned>(c.c);
            EXPECT_EQ(g->rect.x, c.x) << static_cast<unsigned>(c.c);
        }
    }
    // Of two frames for one character the first draws it, in ASCII and beyond.
    Charset twice;
    twice.setChars("\u00C9A\u00C9A");
    // Frames pair with the characters by index, and x records that index: U+00C9 has frames 0 and
    // 2, A has 1 and 3.
    for (int x : {0, 1, 2, 3}) twice.frames.push_back({{x, 0, 1, 1}, 1, 1, true, 0});
    EXPECT_EQ(twice.glyph(0xC9)->rect.x, 0);
    EXPECT_EQ(twice.glyph('A')->rect.x, 1);
}

TEST(TextDump, ShowsTheTextAndEachGlyphWithItsCharacter) {
    TextFixture f;
    auto t = f.make(f.tiny("A B"));
    t->name = "label";
    nlohmann::json j = dumpTree(*t);
    EXPECT_EQ(j["type"], "text");
    EXPECT_EQ(j["text"], "A B");
    // The space stays in the text but makes no glyph, so B is the second child.
    ASSERT_EQ(j["children"].size(), 2u);
    EXPECT_EQ(j["children"][0]["type"], "glyph");
    EXPECT_EQ(j["children"][0]["char"], "A");
    EXPECT_EQ(j["children"][1]["char"], "B");
    EXPECT_EQ(j["children"][1]["visible"], true);
    // Characters beyond ASCII are written as UTF-8, and the dump reads back as JSON.
    auto u = f.text.newText([&] {
        TextOptions o;
        o.charset = "U";
        o.text = "\u00C9\u0414";
        return o;
    }());
    // Going through the written text and the parser shows that each multi-byte character is put
    // out whole; half of one would not be valid UTF-8. This text was never put on the stage, and
    // the dump does not need it there.
    const nlohmann::json back = nlohmann::json::parse(dumpText(dumpTree(*u)));
    EXPECT_EQ(back["text"], "\u00C9\u0414");
    EXPECT_EQ(back["children"][0]["char"], "\u00C9");
    EXPECT_EQ(back["children"][1]["char"], "\u0414");
}

}  // namespace
}  // namespace kal
