#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "game/Charsets.h"
#include "game/TextStyles.h"
#include "game/Decks.h"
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
    Decks load(const std::string& folder) {
        Decks d;
        d.load(platform, engine.console(), lettering(), dareStyle(), folder);
        return d;
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& l : engine.console().lines())
            if (l.rfind("ERROR: ", 0) == 0) out.push_back(l.substr(7));
        return out;
    }
};

TEST_F(DeckFixture, ShippedDecksAreFullCleanAndShareNoPrompt) {
    Decks d = load("");
    EXPECT_EQ(errors(), std::vector<std::string>{});
    std::map<std::string, std::string> seenIn;
    for (size_t i = 0; i < kDeckInfo.size(); ++i) {
        SCOPED_TRACE(kDeckInfo[i].file);
        const auto& prompts = d.prompts(static_cast<int>(i));
        EXPECT_GE(prompts.size(), 30u);
        for (const auto& p : prompts) {
            // Every prompt fits the reveal in the dare lettering, as the game shows it.
            EXPECT_EQ(unshowable(p.text, lettering(), dareStyle()), "") << p.text;
            auto [at, fresh] = seenIn.emplace(shownPrompt(p.text), kDeckInfo[i].file);
            EXPECT_TRUE(fresh) << p.text << " is also in " << at->second;
        }
    }
    // Today's dares moved to their topics; one from each.
    auto has = [&](int deck, const std::string& text) {
        for (const auto& p : d.prompts(deck))
            if (p.text == text) return true;
        return false;
    };
    EXPECT_TRUE(has(d.index(PromptKind::Dare, 1), "Kiss the player on your left on the cheek."));
    EXPECT_TRUE(has(d.index(PromptKind::Dare, 2), "French kiss the player on your left for five seconds."));
    EXPECT_TRUE(has(d.index(PromptKind::Dare, 3), "Take off your socks and kiss your own bare feet!"));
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
        {"A\xC3\xA9", "the prompt lettering has no \"\xC3\xA9\""},
        {"A\tB", "the prompt lettering has no a tab"},
        {"A\xE2\x80\x99" "B", "the prompt lettering has no \"\xE2\x80\x99\""},  // a curly apostrophe
        {"A\xE2\x80", "the prompt lettering has no byte 0xE2"},             // cut short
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

    errors.clear();
    EXPECT_TRUE(parseDeck("", "e.txt", check, errors).empty());
    EXPECT_TRUE(parseDeck("# only notes\n\n", "e.txt", check, errors).empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DeckFixture, AFolderOfDecksReplacesOnlyWhatItCan) {
    write("truth-funny.txt", "# ours\nWho here snores the loudest?\nWhat did you dream last night?\n");
    write("dare-kiss.txt", "# nothing but notes\n");
    write("dare-funny.txt", "Sing in \xC3\xA9lvish.\n");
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
                  p + "dare-funny.txt:1: the prompt lettering has no \"\xC3\xA9\"; the prompt is left out",
                  "--decks: \"" + p + "dare-funny.txt\" has no prompt the game can show; the shipped deck plays",
              }));
}

TEST_F(DeckFixture, AFileThatIsNotTextIsToldInAFewLines) {
    std::string garbage;
    for (int i = 0; i < 8; ++i) garbage += "\x89PNG\x1a\n";
    write("dare-kiss.txt", garbage);
    load(dir.string());
    const std::string file = (dir / "dare-kiss.txt").string();
    const auto e = errors();
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[4], file + ":5: the prompt lettering has no byte 0x89; the prompt is left out");
    EXPECT_EQ(e[5], file + ": 3 more lines left out");
    EXPECT_EQ(e[6], "--decks: \"" + file + "\" has no prompt the game can show; the shipped deck plays");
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

TEST_F(DeckFixture, APromptThatDoesNotFitWaitsForLaterInTheRound) {
    write("dare-funny.txt", "One.\nTwo.\nThree.\n");
    Decks d = load(dir.string());
    const int deck = d.index(PromptKind::Dare, 3);
    auto notTwo = [](const Prompt& p) { return p.text != "Two."; };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> order;
        for (int k = 0; k < 3; ++k) order.push_back(d.draw(deck, engine.random(), notTwo)->text);
        // Only the last draw of a round has nothing else left to give.
        EXPECT_EQ(order[2], "Two.") << "round " << round;
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 3u) << "round " << round;
    }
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
