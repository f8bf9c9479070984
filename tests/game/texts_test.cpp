/*
 * Checks the UTF-8 helpers and the lookup of the game's texts by feeding them literal strings and
 * comparing results. The Utf8 tests call free functions on tables of cases. The TextsTest cases
 * load a small language file over a shared English one, then read both the looked-up texts and the
 * errors gathered in the console, so loading comes before lookup. The last test picks a language
 * from a list of preferences without loading any text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Console.h"
#include "game/Texts.h"
#include "game/Utf8.h"

namespace kal {
namespace {

TEST(Utf8, DecodesWhatIsWellFormedAndMarksEachBrokenByteOnce) {
    struct Case {
        std::string bytes;
        std::u32string chars;
    };
    // A broken sequence costs one U+FFFD per byte, and decoding resumes at the next byte: E2 80
    // followed by z gives two marks and keeps the z.
    const Case cases[] = {
        {"JOS\xC3\x89", U"JOSÉ"},
        {"\xD0\x94\xD0\x98\xD0\x9C\xD0\x90", U"ДИМА"},
        {"Don\xE2\x80\x99t", U"Don’t"},
        {"\xF0\x9F\x8E\x89", U"\U0001F389"},
        {"a\x80z", U"a\uFFFDz"},                    // a stray continuation byte
        {"\xC3", U"\uFFFD"},                         // cut short by the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},               // an overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},     // a surrogate
        {"\xE2\x80z", U"\uFFFD\uFFFDz"},             // a sequence broken in the middle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.chars) << c.bytes;
        // The length counts code points, not bytes: the first case has five bytes and a length of
        // 4. Broken bytes count one each, as in the decoded string.
        EXPECT_EQ(utf8Length(c.bytes), c.chars.size()) << c.bytes;
    }
    EXPECT_EQ(encodeUtf8(U"ÇAĞLA Ł İ ẞ"), "Ç" "AĞLA Ł İ ẞ");
    EXPECT_TRUE(validUtf8("ŁUKASZ"));
    EXPECT_FALSE(validUtf8("a\x80"));
}

TEST(Utf8, UpperCaseFollowsTheLanguage) {
    struct Case {
        const char* language;
        const char* text;
        const char* upper;
    };
    // The same "iı" gives "İI" in Turkish but "II" in English. The result can also hold more
    // characters than the input, since ß becomes SS.
    const Case cases[] = {
        {"tr", "çağla iı", "ÇAĞLA İI"},
        {"en", "iı", "II"},
        {"de", "straße", "STRASSE"},
        {"pl", "łukasz źdźbło żółć", "ŁUKASZ ŹDŹBŁO ŻÓŁĆ"},
        {"fr", "éléonore ÿ œ", "ÉLÉONORE Ÿ Œ"},
        {"ru", "дима ёжик", "ДИМА ЁЖИК"},
        {"es", "peña", "PEÑA"},
        {"el", "σοφία ς", "ΣΟΦΊΑ Σ"},
        {"nl", "ĳs", "Ĳ" "S"},
    };
    for (const Case& c : cases) EXPECT_EQ(upperCase(c.text, c.language), c.upper) << c.language << " " << c.text;
}

struct TextsTest : ::testing::Test {
    Console console;
    Texts texts;
    // The doubled backslash puts a backslash and an n in the file text; the lookup must return a
    // real line break.
    const std::string english =
        "# the game's words\n"
        "turn.title = {name}'S TURN\n"
        "button.next = Next\n"
        "help.line = One line\\nand another\n";
};

TEST_F(TextsTest, ALanguageStandsOnEnglishAndSaysOnceWhatItLacks) {
    texts.loadText("tr", english, "turn.title = SIRA {name}'DA\n", console);
    EXPECT_EQ(texts.get("turn.title", {{"name", "ÇAĞLA"}}), "SIRA ÇAĞLA'DA");
    EXPECT_EQ(texts.get("button.next"), "Next");
    // The repeated lookup must not add an error: the count below stays at 2, one each for
    // button.next and help.line.
    EXPECT_EQ(texts.get("button.next"), "Next");
    EXPECT_EQ(texts.get("help.line"), "One line\nand another");
    EXPECT_EQ(texts.missing(), (std::vector<std::string>{"button.next", "help.line"}));
    ASSERT_EQ(console.errors().size(), 2u);
    EXPECT_EQ(console.errors()[0], "ERROR: texts: tr has no button.next; English stands in");
    // A key nobody wrote shows as itself, told once.
    EXPECT_EQ(texts.get("no.such"), "no.such");
    EXPECT_EQ(texts.get("no.such"), "no.such");
    EXPECT_EQ(console.errors().size(), 3u);
}

TEST_F(TextsTest, AMalformedLineIsToldByFileAndLineAndTheRestStands) {
    texts.loadText("de",
                   english,
                   "\xEF\xBB\xBF# Deutsch\n"
                   "button.next = Weiter\n"
                   "just some words\n"
                   "Turn.Title = caps in the key\n"
                   "turn.title = {nom} IST DRAN\n"
                   "button.next = Noch einmal\n"
                   "button.gone = Weg\n"
                   "help.line = kaputt \xC3\n",
                   console);
    EXPECT_EQ(texts.get("button.next"), "Weiter");
    EXPECT_EQ(texts.get("turn.title", {{"name", "ANA"}}), "ANA'S TURN");
    const std::vector<std::string> expected = {
        "ERROR: texts: texts/de.txt:3: not a line of the form key = text: \"just some words\"",
        "ERROR: texts: texts/de.txt:4: not a line of the form key = text: \"Turn.Title = caps in the key\"",
        "ERROR: texts: texts/de.txt:5: turn.title has other {placeholders} than English; English stands in",
        "ERROR: texts: texts/de.txt:6: button.next is given twice; the first stands",
        "ERROR: texts: texts/de.txt:7: button.gone is no key of English; left out",
        "ERROR: texts: texts/de.txt:8: the text of help.line is not UTF-8",
    };
    const auto& errors = console.errors();
    // Later errors are allowed, but these six must come first and in file order. The assertion
    // also keeps the loop from indexing past the end.
    ASSERT_GE(errors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(errors[i], expected[i]);
}

TEST(TextsChoice, TheFirstPreferredLanguageShippedWins) {
    const std::vector<std::string> shipped = {"en", "de", "pt-BR", "tr", "ru"};
    struct Case {
        std::vector<std::string> preferred;
        const char* chosen;
    };
    // Order of preference outranks an exact match: pt-PT takes pt-BR although de is shipped too.
    // Case and the underscore do not matter.
    const Case cases[] = {
        {{"tr-TR", "en-US"}, "tr"},
        {{"pt_BR"}, "pt-BR"},
        {{"pt-PT", "de"}, "pt-BR"},  // the language alone matches when the country does not
        {{"ja", "ru"}, "ru"},
        {{"ja", "zh"}, "en"},
        {{}, "en"},
        {{"DE-at"}, "de"},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts::choose(c.preferred, shipped), c.chosen);
}

}  // namespace
}  // namespace kal
