#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "game/Charsets.h"
#include "game/TextStyles.h"
#include "game/Decks.h"
#include "engine/Files.h"
#include "engine/text/Utf8.h"
#include "game/Utf8.h"
#include "support/DeckFolder.h"
#include "text/TextFixture.h"

namespace kal {
namespace {

namespace fs = std::filesystem;

// The real prompt lettering, FONT4 at the table's scale, and a deck folder to play with.
struct DeckFixture : testing::Test, test::TextFixture {
    test::DeckFolder folder{{}};
    const fs::path& dir = folder.dir;

    DeckFixture() { registerTableCharsets(text); }

    const Charset& lettering() { return *text.charset("FONT4"); }
    void write(const std::string& name, const std::string& body) { folder.write(name, body); }
    Decks load(const std::string& folder, const std::string& language = "en") {
        Decks d;
        d.load(platform, engine.console(), lettering(), dareStyle(), folder, language);
        return d;
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& l : engine.console().lines())
            if (l.rfind("ERROR: ", 0) == 0) out.push_back(l.substr(7));
        return out;
    }
};

// Whether a character belongs to a word: a letter or digit of any script the decks use.
bool wordChar(char32_t c) {
    if (c < 0x80) return std::isalnum(static_cast<int>(c)) || c == '\'';
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F);
}

// The words of a prompt in capitals, punctuation dropped; every letter counts, not only
// ASCII ones.
std::vector<std::u32string> wordsOf(const std::string& text) {
    std::vector<std::u32string> out;
    std::u32string word;
    for (char32_t c : decodeUtf8(text + " ")) {
        if (wordChar(c)) {
            word += upperChar(c, "en");
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

// Insertions, deletions and substitutions from `a` to `b`, element by element.
template <typename Seq>
size_t editDistance(const Seq& a, const Seq& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Why two prompts are one prompt written twice: the same words in another order, one
// word swapped, added or dropped (two in a long line), or a few letters apart. Empty
// when they are two prompts.
std::string nearRepeat(const std::string& a, const std::string& b) {
    const auto wa = wordsOf(a), wb = wordsOf(b);
    auto sa = wa, sb = wb;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    if (sa == sb) return "the same words";
    const size_t words = editDistance(wa, wb);
    if (words <= 1 || (words == 2 && std::min(wa.size(), wb.size()) >= 14)) return "a word or two apart";
    // A letter edit changes at most two words (it can join or split them).
    if (words > 6) return "";
    auto joined = [](const std::vector<std::u32string>& w) {
        std::u32string s;
        for (const auto& x : w) s += (s.empty() ? U"" : U" ") + x;
        return s;
    };
    return editDistance(joined(wa), joined(wb)) <= 3 ? "a few letters apart" : "";
}

TEST(NearRepeats, OnePromptWrittenTwiceIsCaughtAndTwoPromptsAreNot) {
    const struct {
        const char* a;
        const char* b;
        bool near;
    } cases[] = {
        {"Kiss the player on your left.", "Kiss the player on your left!", true},
        {"Kiss the player on your left.", "On your left, kiss the player.", true},
        {"Kiss the player on your left.", "Kiss the player on your right.", true},
        {"Talk like a pirate until your next turn.", "Talk like a baby until your next turn.", true},
        {"Sing a song until your next turn.", "Sing a sad song until your next turn.", true},
        {"Hum a song until someone guesses it.", "Hum a snog until somone guesses it.", true},
        {"Hum a song until someone guesses it.", "Humasong until someone guesses it.", true},
        {"Kiss the player two seats to the right of the spinner on the hand, if they agree.",
         "Kiss the player three seats to the right of the spinner on the cheek, if they agree.", true},
        {"Kiss the player on your left on the cheek.", "Kiss the player on your right on the hand.", false},
        {"What is the most romantic film you have ever seen?", "What is the most romantic gift you have ever given?",
         false},
        {"Hum a song until someone guesses it.", "Mime a film until someone guesses it.", false},
        // Letters of other scripts are letters: neither all one word nor none.
        {"Спой песню до своего следующего хода.", "Спой песню до своего следующего хода!", true},
        {"Ты когда-нибудь плакал в кино?", "Ты когда-нибудь смеялся в кино?", true},
        {"Şarkı söyle.", "Sarkı söyle.", true},
        {"Спой песню.", "Станцуй танец.", false},
        {"Çiçek kokla.", "Öğretmenini taklit et.", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nearRepeat(c.a, c.b) != "", c.near) << c.a << " | " << c.b;
        EXPECT_EQ(nearRepeat(c.b, c.a) != "", c.near) << c.b << " | " << c.a;
    }
}

TEST_F(DeckFixture, ShippedDecksAreFullCleanAndShareNoPrompt) {
    Decks d = load("");
    EXPECT_EQ(errors(), std::vector<std::string>{});
    struct Seen {
        std::string text, where;
    };
    std::vector<Seen> seen;
    for (size_t i = 0; i < kDeckInfo.size(); ++i) {
        SCOPED_TRACE(kDeckInfo[i].file);
        const auto& prompts = d.prompts(static_cast<int>(i));
        // An evening of some 120 turns asks about 60 of one kind and topic.
        EXPECT_GE(prompts.size(), 60u);
        for (const auto& p : prompts) {
            // Every prompt fits the reveal in the dare lettering, as the game shows it,
            // with the widest name in it.
            EXPECT_EQ(unshowable(withOther(p.text, kWidestName), lettering(), dareStyle()), "") << p.text;
            const std::string where = std::string(kDeckInfo[i].file) + ":" + std::to_string(p.line);
            for (const auto& s : seen)
                if (std::string why = nearRepeat(p.text, s.text); !why.empty())
                    ADD_FAILURE() << where << " and " << s.where << " are " << why << ": \"" << p.text << "\" / \""
                                  << s.text << "\"";
            seen.push_back({p.text, where});
            // A prompt that counts seats is held back where the count comes round to the
            // one asked.
            const std::string shown = shownPrompt(p.text);
            for (auto [words, fewest] : {std::pair{"THIRD PLAYER", 4}, {"TWO SEATS", 3}, {"THREE SEATS", 4}})
                if (shown.find(words) != std::string::npos) {
                    EXPECT_GE(p.minPlayers, fewest) << where << ": " << p.text;
                }
        }
    }
    // Dares kept from before the decks grew; one from each.
    auto has = [&](int deck, const std::string& text) {
        for (const auto& p : d.prompts(deck))
            if (p.text == text) return true;
        return false;
    };
    EXPECT_TRUE(has(d.index(PromptKind::Dare, 1), "Kiss the spinner on the forehead, slowly and sweetly, if they agree."));
    EXPECT_TRUE(has(d.index(PromptKind::Dare, 2), "French kiss the player on your left for five seconds, if they agree."));
    EXPECT_TRUE(has(d.index(PromptKind::Dare, 3), "Walk like a crab to the door and back."));
}

// Each language's decks stand line for line for the English ones: at least as many
// prompts, each with its English line's tags, none written twice in its deck, each fitting
// the reveal as its language's capitals show it (where the lettering has its every glyph:
// whether it has is the layout test's to say).
TEST_F(DeckFixture, EveryLanguagesDecksKeepTheEnglishTagsAndRepeatNothing) {
    Decks english = load("");
    // The English decks are the model: each prompt that speaks of the spinner says so.
    for (size_t i = 0; i < kDeckInfo.size(); ++i)
        for (const Prompt& p : english.prompts(static_cast<int>(i)))
            EXPECT_EQ(p.aboutSpinner, shownPrompt(p.text).find("SPINNER") != std::string::npos)
                << kDeckInfo[i].file << ":" << p.line << " " << p.text;
    const auto none = [](std::string_view) { return std::string(); };
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(KALOVRA_ASSETS_DIR) / "decks")) {
        if (!entry.is_directory()) continue;
        const std::string code = entry.path().filename().string();
        ++languages;
        for (size_t i = 0; i < kDeckInfo.size(); ++i) {
            const std::string source = "decks/" + code + "/" + kDeckInfo[i].file;
            SCOPED_TRACE(source);
            std::string text;
            ASSERT_TRUE(platform.readAssetText(source, text));
            std::vector<std::string> faults;
            const auto prompts = parseDeck(text, source, none, faults);
            EXPECT_EQ(faults, std::vector<std::string>{});
            const auto& theirs = english.prompts(static_cast<int>(i));
            EXPECT_GE(prompts.size(), theirs.size());
            for (size_t k = 0; k < std::min(prompts.size(), theirs.size()); ++k) {
                const Prompt &p = prompts[k], &e = theirs[k];
                EXPECT_EQ(std::tuple(p.seconds, p.minPlayers, p.namesOther(), p.aboutSpinner),
                          std::tuple(e.seconds, e.minPlayers, e.namesOther(), e.aboutSpinner))
                    << source << ":" << p.line << " \"" << p.text << "\" against \"" << e.text << "\"";
            }
            for (size_t a = 0; a < prompts.size(); ++a) {
                for (size_t b = 0; b < a; ++b)
                    if (std::string why = nearRepeat(prompts[a].text, prompts[b].text); !why.empty())
                        ADD_FAILURE() << source << ":" << prompts[a].line << " and " << prompts[b].line << " are " << why;
                const std::string shown = withOther(prompts[a].text, kWidestName);
                const std::u32string chars = decodeUtf8(shownPrompt(shown, code));
                if (std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return c == ' ' || lettering().glyph(c); })) {
                    EXPECT_EQ(unshowable(shown, lettering(), dareStyle(), code), "") << source << ":" << prompts[a].line;
                }
            }
        }
    }
    EXPECT_GE(languages, 9);
}

// A language reads its own decks, and the English one of each it has none of, said once.
TEST_F(DeckFixture, ALanguageReadsItsOwnDecksAndEnglishWhereItHasNone) {
    Decks tr = load("", "tr");
    EXPECT_EQ(tr.language(), "tr");
    EXPECT_EQ(tr.source(tr.index(PromptKind::Dare, 1)), "decks/tr/dare-kiss.txt");
    Decks none = load("", "zz");
    EXPECT_EQ(none.source(none.index(PromptKind::Dare, 1)), "decks/dare-kiss.txt");
    EXPECT_EQ(none.prompts(0).size(), load("").prompts(0).size());
    const auto& lines = engine.console().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "decks/zz/ has no truth-normal.txt, truth-romantic.txt, truth-inner-secrets.txt, truth-funny.txt, "
                         "dare-normal.txt, dare-kiss.txt, dare-kiss-forever.txt, dare-funny.txt; the English deck plays"),
              1);
}

TEST_F(DeckFixture, UnshowablePromptsAreNamed) {
    // The tiny charset draws A, B, hyphen, apostrophe and full stop; 40 points a line.
    TextOptions o = tiny("");
    o.wrapWidth = 40;
    const Charset& t = *text.charset("T");
    struct Case {
        const char* text;
        std::string why;
    } cases[] = {
        {"ab. a'b", ""},  // lower case shows in capitals
        {"A\xC3\xA9", "the prompt lettering cannot draw \"\xC3\x89\""},  // é, shown as a capital
        {"A\tB", "the prompt lettering cannot draw a tab"},
        {"A\xE2\x80\x99" "B", "the prompt lettering cannot draw \"\xE2\x80\x99\""},  // a curly apostrophe
        {"A\xE2\x80", "the prompt lettering cannot draw byte 0xE2"},             // cut short
        {"A\"B", "the prompt lettering cannot draw \"\\\"\""},
        {"A|B", "it holds \"|\", which would break the line there"},
        {"A BBB", "\"BBB\" is too wide for one line"},
        {"A A A A A A A A A A", ""},  // five lines of "A A"
        {"A A A A A A A A A A A", "it takes 6 lines, and the reveal has room for 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(unshowable(c.text, t, o), c.why) << c.text;
    // A charset whose files are broken draws nothing, so it turns nothing away.
    Charset broken;
    EXPECT_EQ(unshowable("\xC3\xA9", broken, o), "");
}

TEST(DeckFile, LinesCommentsAndFaults) {
    const std::string file =
        "\xEF\xBB\xBF# a note\r\n"
        "  First prompt.  \r\n"
        "\n"
        "   # an indented note\n"
        "Second, bad\n"
        "first PROMPT.\n"
        "Third prompt";  // no newline at the end
    std::vector<std::string> errors;
    auto check = [](std::string_view t) { return t.find("bad") != std::string_view::npos ? std::string("bad") : ""; };
    auto prompts = parseDeck(file, "my.txt", check, errors);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "First prompt.");
    EXPECT_EQ(prompts[0].line, 2);
    EXPECT_EQ(prompts[1].text, "Third prompt");
    EXPECT_EQ(prompts[1].line, 7);
    EXPECT_EQ(errors, (std::vector<std::string>{"my.txt:5: bad; the prompt is left out",
                                                "my.txt:6: the same prompt as line 2; left out"}));

    // Typed on a phone: its punctuation made plain before anything else looks at it, and a
    // line longer than any prompt refused before it is laid out, without being quoted.
    errors.clear();
    const std::string typed = "\xE2\x80\x9CIt\xE2\x80\x99s\xE2\x80\x9D \xE2\x80\x93 you\xE2\x80\xA6\tsalt & \"pepper\"\xC2\xA0\n" +
                              std::string(kMaxPromptBytes, 'A') + "\n" + std::string(kMaxPromptBytes + 1, 'A') + "\n";
    auto plain = parseDeck(typed, "t.txt", [](std::string_view) { return std::string(); }, errors);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].text, "''It's'' - you... salt + ''pepper''");
    EXPECT_EQ(plain[1].text.size(), kMaxPromptBytes);
    EXPECT_EQ(errors, std::vector<std::string>{"t.txt:3: the line is 501 bytes long, over the 500 a prompt may be; it is left out"});

    errors.clear();
    EXPECT_TRUE(parseDeck("", "e.txt", check, errors).empty());
    EXPECT_TRUE(parseDeck("# only notes\n\n", "e.txt", check, errors).empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DeckFixture, AFolderOfDecksReplacesOnlyWhatItCan) {
    write("truth-funny.txt", "# ours\nWho here snores the loudest?\nWhat did you dream last night?\n");
    write("dare-kiss.txt", "# nothing but notes\n");
    write("dare-funny.txt", "Sing with a \xE2\x98\xBA face.\n");  // a smiley no lettering draws
    write("truths.txt", "Who?\n");
    Decks d = load(dir.string());
    const int funnyTruths = d.index(PromptKind::Truth, 3);
    ASSERT_EQ(d.prompts(funnyTruths).size(), 2u);
    EXPECT_EQ(d.prompts(funnyTruths)[1].text, "What did you dream last night?");
    EXPECT_EQ(d.prompts(funnyTruths)[1].line, 3);
    EXPECT_EQ(d.source(funnyTruths), (dir / "truth-funny.txt").string());
    // An empty or unshowable deck leaves the shipped one in play.
    EXPECT_GE(d.prompts(d.index(PromptKind::Dare, 1)).size(), 30u);
    EXPECT_EQ(d.source(d.index(PromptKind::Dare, 3)), "decks/dare-funny.txt");

    const std::string p = dir.string() + "/";
    auto e = errors();
    EXPECT_EQ(std::set<std::string>(e.begin(), e.end()),
              (std::set<std::string>{
                  "--decks: \"" + p + "truths.txt\" is named like no deck (truth-normal.txt, dare-kiss.txt, ...); it is left alone",
                  "--decks: \"" + p + "dare-kiss.txt\" has no prompt the game can show; the shipped deck plays",
                  p + "dare-funny.txt:1: the prompt lettering cannot draw \"\xE2\x98\xBA\"; the prompt is left out",
                  "--decks: \"" + p + "dare-funny.txt\" has no prompt the game can show; the shipped deck plays",
              }));
}

TEST_F(DeckFixture, AFileThatIsNotTextIsToldInAFewLines) {
    std::string garbage;
    for (int i = 0; i < 6; ++i) garbage += "\x89PNG\x1a\n";
    write("dare-kiss.txt", garbage);
    load(dir.string());
    const std::string file = (dir / "dare-kiss.txt").string();
    const auto e = errors();
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[4], file + ":5: the prompt lettering cannot draw byte 0x89; the prompt is left out");
    EXPECT_EQ(e[5], file + ": 1 more line left out");
    EXPECT_EQ(e[6], "--decks: \"" + file + "\" has no prompt the game can show; the shipped deck plays");
}

// What stands in the folder under a deck's name but cannot be read as one is told, each
// in one line with its name quoted, and the shipped deck plays.
TEST_F(DeckFixture, ADeckThatIsNoFileOrTooLargeIsToldAndNeverRead) {
    fs::create_symlink("truth-normal.txt", dir / "truth-normal.txt");  // a loop
    fs::create_symlink("nowhere.txt", dir / "truth-romantic.txt");
    ::mkfifo((dir / "truth-funny.txt").c_str(), 0600);
    fs::create_directories(dir / "dare-normal.txt");
    write("dare-kiss.txt", "");
    fs::resize_file(dir / "dare-kiss.txt", kMaxDeckBytes + 1);
    write("odd\x1b[2Jname\n.txt", "Who?\n");
    Decks d = load(dir.string());
    const std::string p = "--decks: \"" + dir.string() + "/";
    auto e = errors();
    EXPECT_EQ(std::set<std::string>(e.begin(), e.end()),
              (std::set<std::string>{
                  p + "truth-normal.txt\" cannot be opened (Too many levels of symbolic links); the shipped deck plays",
                  p + "truth-romantic.txt\" does not exist; the shipped deck plays",
                  p + "truth-funny.txt\" is not a regular file; the shipped deck plays",
                  p + "dare-normal.txt\" is a folder, not a deck; the shipped deck plays",
                  p + "dare-kiss.txt\" is 1048577 bytes, over the 1048576 bytes a deck may be; the shipped deck plays",
                  p + "odd\\x1b[2Jname\\x0a.txt\" is named like no deck (truth-normal.txt, dare-kiss.txt, ...); it is left alone",
              }));
    for (int i = 0; i < static_cast<int>(kDeckInfo.size()); ++i) EXPECT_GE(d.prompts(i).size(), 30u) << i;
}

TEST_F(DeckFixture, AShippedDeckMissingFromTheAssetsIsTold) {
    // An asset folder with one deck only; the fixture's folder serves.
    fs::create_directories(dir / "decks");
    write("decks/dare-kiss.txt", "Kiss a hand.\n");
    StubPlatform sparse(dir.string());
    Decks d;
    d.load(sparse, engine.console(), lettering(), dareStyle());
    const auto e = errors();
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0], "deck \"decks/truth-normal.txt\" cannot be read; its topic has no prompts");
    EXPECT_TRUE(d.prompts(d.index(PromptKind::Truth, 0)).empty());
    EXPECT_EQ(d.draw(d.index(PromptKind::Truth, 0), engine.random()), nullptr);
    EXPECT_EQ(d.draw(d.index(PromptKind::Dare, 1), engine.random())->text, "Kiss a hand.");
}

TEST_F(DeckFixture, AMissingFolderIsToldOnceAndTheShippedDecksPlay) {
    Decks d = load((dir / "nowhere").string());
    EXPECT_EQ(errors(), std::vector<std::string>{"--decks: \"" + (dir / "nowhere").string() +
                                                 "\" is not a folder; the shipped decks play"});
    for (int i = 0; i < static_cast<int>(kDeckInfo.size()); ++i) EXPECT_GE(d.prompts(i).size(), 30u);
}

TEST_F(DeckFixture, EachRoundOfADeckAsksEveryPromptOnceAndNeverTheSameTwiceRunning) {
    write("truth-normal.txt", "One?\nTwo?\nThree?\n");
    write("dare-normal.txt", "Only this.\n");
    Decks d = load(dir.string());
    const int three = d.index(PromptKind::Truth, 0);
    std::string last;
    int rounds = 0;
    for (int round = 0; round < 200; ++round) {
        std::set<std::string> asked;
        for (int k = 0; k < 3; ++k) {
            const Prompt* p = d.draw(three, engine.random());
            ASSERT_NE(p, nullptr);
            EXPECT_NE(p->text, last) << "round " << round;
            last = p->text;
            asked.insert(p->text);
        }
        EXPECT_EQ(asked.size(), 3u) << "round " << round;
        ++rounds;
    }
    // A deck of one prompt asks it every time.
    const int one = d.index(PromptKind::Dare, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d.draw(one, engine.random())->text, "Only this.");
}

TEST_F(DeckFixture, APromptThatDoesNotFitWaitsForATurnItFits) {
    write("dare-funny.txt", "One.\nTwo.\nThree.\n");
    Decks d = load(dir.string());
    const int deck = d.index(PromptKind::Dare, 3);
    auto notTwo = [](const Prompt& p) { return p.text != "Two."; };
    for (int round = 0; round < 20; ++round) {
        std::set<std::string> first{d.draw(deck, engine.random(), notTwo)->text,
                                    d.draw(deck, engine.random(), notTwo)->text};
        EXPECT_EQ(first, (std::set<std::string>{"One.", "Three."})) << "round " << round;
        // The one that waited comes on the first turn it fits, before the round ends.
        EXPECT_EQ(d.draw(deck, engine.random())->text, "Two.") << "round " << round;
    }
    // Left alone in its round and still unfit, it stays back: a new round gives the rest.
    d.draw(deck, engine.random(), notTwo);
    d.draw(deck, engine.random(), notTwo);
    for (int k = 0; k < 10; ++k) EXPECT_NE(d.draw(deck, engine.random(), notTwo)->text, "Two.");
    // A deck with nothing that fits gives nothing.
    EXPECT_EQ(d.draw(deck, engine.random(), [](const Prompt&) { return false; }), nullptr);
}

TEST(DeckTags, EndTagsAreReadOffAndOtherStaysInTheText) {
    const struct {
        const char* line;
        const char* text;
        int seconds, minPlayers;
        std::string why;
        bool aboutSpinner = false;
    } cases[] = {
        {"Hop. {30s}", "Hop.", 30, 0, ""},
        {"Hug the spinner. {spinner}", "Hug the spinner.", 0, 0, "", true},
        {"Hop {min 4}{spinner} {20s}", "Hop", 20, 4, "", true},
        {"Hop. {spinner} {spinner}", "", 0, 0, "it has two spinner tags"},
        {"Hop. {spinner} now", "", 0, 0, "the tag \"{spinner}\" stands inside the text; it belongs at the end of the line"},
        {"Hop.{30s}{min 4}", "Hop.", 30, 4, ""},
        {"Hop. {min 18} {600s}", "Hop.", 600, 18, ""},
        {"Kiss {other} twice.", "Kiss {other} twice.", 0, 0, ""},
        {"{other}, hop! {5s}", "{other}, hop!", 5, 0, ""},
        {"Hop.", "Hop.", 0, 0, ""},
        {"Hop. {30s} now", "", 0, 0, "the tag \"{30s}\" stands inside the text; it belongs at the end of the line"},
        {"Hop. {min 3} {other}", "", 0, 0,
         "the tag \"{min 3}\" stands inside the text; it belongs at the end of the line"},
        {"Hop. {30s} {10s}", "", 0, 0, "it has two time tags"},
        {"Hop. {min 3} {min 4}", "", 0, 0, "it has two seat tags"},
        {"Hop. {0s}", "", 0, 0, "the time tag \"{0s}\" is not between 1 and 600 seconds"},
        {"Hop. {601s}", "", 0, 0, "the time tag \"{601s}\" is not between 1 and 600 seconds"},
        {"Hop. {min 1}", "", 0, 0, "the seat tag \"{min 1}\" is not between 2 and 18 players"},
        {"Hop. {min 19}", "", 0, 0, "the seat tag \"{min 19}\" is not between 2 and 18 players"},
        {"Hop. {30 s}", "", 0, 0, "it has the unknown tag \"{30 s}\" (tags: {other}, {spinner}, {30s}, {min 4})"},
        {"Hop. {Other}", "", 0, 0, "it has the unknown tag \"{Other}\" (tags: {other}, {spinner}, {30s}, {min 4})"},
        {"Hop. {a\x1b[31m}", "", 0, 0, "it has the unknown tag \"{a\\x1B[31m}\" (tags: {other}, {spinner}, {30s}, {min 4})"},
        {"Hop. {30s", "", 0, 0, "a \"{\" is never closed by \"}\""},
    };
    for (const auto& c : cases) {
        Prompt p;
        EXPECT_EQ(readTags(c.line, p), c.why) << c.line;
        if (!c.why.empty()) continue;
        EXPECT_EQ(p.text, c.text) << c.line;
        EXPECT_EQ(p.seconds, c.seconds) << c.line;
        EXPECT_EQ(p.minPlayers, c.minPlayers) << c.line;
        EXPECT_EQ(p.aboutSpinner, c.aboutSpinner) << c.line;
    }
    EXPECT_EQ(withOther("Kiss {other}, then {other} again.", "ANA"), "Kiss ANA, then ANA again.");
    EXPECT_EQ(withOther("No tag.", "ANA"), "No tag.");
}

TEST_F(DeckFixture, ADeckFolderUsesTagsAndAnUnknownOneIsToldByFileAndLine) {
    write("dare-normal.txt",
          "Hop. {20s}\n"
          "Hop twice. {jump}\n"
          "Wave at {other}. {min 3}\n"
          // With the widest name a player can type it no longer fits the reveal.
          "{other} {other} {other} {other} {other} {other} {other} {other} {other} {other} {other} {other}\n"
          "Hop. {10s}\n");
    Decks d = load(dir.string());
    const auto& prompts = d.prompts(d.index(PromptKind::Dare, 0));
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].seconds, 20);
    EXPECT_EQ(prompts[1].text, "Wave at {other}.");
    EXPECT_EQ(prompts[1].minPlayers, 3);
    EXPECT_TRUE(prompts[1].namesOther());
    const std::string file = (dir / "dare-normal.txt").string();
    const auto e = errors();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], file + ":2: it has the unknown tag \"{jump}\" (tags: {other}, {spinner}, {30s}, {min 4}); the prompt is left out");
    EXPECT_EQ(e[1].substr(0, file.size() + 4), file + ":4: ");
    EXPECT_NE(e[1].find("the reveal has room for 5"), std::string::npos) << e[1];
    // The same prompt with another time is the same prompt.
    EXPECT_EQ(e[2], file + ":5: the same prompt as line 1; left out");
}

TEST_F(DeckFixture, ABagIsShuffledNotDealtInFileOrder) {
    Decks d = load("");
    const int deck = d.index(PromptKind::Truth, 1);
    const auto& prompts = d.prompts(deck);
    int inOrder = 0;
    for (const auto& p : prompts) inOrder += d.draw(deck, engine.random())->line == p.line;
    EXPECT_LT(inOrder, 5);
}

}  // namespace
}  // namespace kal
