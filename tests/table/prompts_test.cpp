#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "engine/ui/RadioButton.h"
#include "engine/StubPlatform.h"
#include "game/Decks.h"
#include "game/TextStyles.h"
#include "support/AtTable.h"
#include "support/DeckFolder.h"
#include "table/Spin.h"

namespace kal {
namespace {

using test::AtTable;

// Over many random spins, as the table makes them, every seat comes up as often as
// chance allows: the chi-squared statistic of the seat counts stays under its critical
// value at the 0.1% level for n - 1 degrees of freedom.
TEST(Fairness, EverySeatIsChosenAsOftenAsChanceAllows) {
    const std::map<int, double> critical = {{2, 10.828}, {10, 27.877}, {18, 40.790}};
    for (auto [n, limit] : critical) {
        SCOPED_TRACE(std::to_string(n) + " players");
        Random random(2024);
        std::vector<int> count(static_cast<size_t>(n) + 1, 0);
        const int spins = 400 * n;
        double R = 0;
        for (int s = 0; s < spins; ++s) {
            R = spin::randomTarget(R, random.range(10, 7200));
            const int seat = spin::choose(R, n);
            ASSERT_GE(seat, 1);
            ASSERT_LE(seat, n);
            ++count[static_cast<size_t>(seat)];
        }
        const double expected = static_cast<double>(spins) / n;
        double chi2 = 0;
        for (int seat = 1; seat <= n; ++seat) chi2 += (count[seat] - expected) * (count[seat] - expected) / expected;
        EXPECT_LT(chi2, limit);
    }
}

// The truth share over 10000 reveals: exact at the ends, and within 3.3 standard
// deviations (the 0.1% level) between them.
TEST(Fairness, TheTruthShareFollowsThePercentage) {
    const struct {
        int truthPercent;
        int low, high;
    } cases[] = {
        {0, 0, 0},
        {1, 67, 133},  // a percent of 10000 is 100, give or take 33
        {50, 4835, 5165},
        {100, 10000, 10000},
    };
    for (const auto& c : cases) {
        Random random(99);
        int truths = 0;
        for (int i = 0; i < 10000; ++i) truths += drawKind(random, c.truthPercent) == PromptKind::Truth;
        EXPECT_GE(truths, c.low) << c.truthPercent << "%";
        EXPECT_LE(truths, c.high) << c.truthPercent << "%";
    }
}

struct PromptTable : AtTable {
    void mark(const char* radio) { game.ui.mark(*game.ui.get<ui::RadioButton>(radio)); }
    std::shared_ptr<ui::Widget> button(const char* name) { return game.ui.get(name); }
    bool shows(const char* name) { return button(name)->alpha > 0; }
    bool enabled(const char* name) { return game.ui.isEnabled(name); }
    void tapTruth() { tap(92, 268); }
    void tapDare() { tap(228, 268); }
    bool onScreen(const BitmapText& t) {
        const float half = t.layout().widest / 2;
        return t.x - half >= 0 && t.x + half <= 320;
    }
    std::string lastDrawLine() {
        for (auto it = engine.console().lines().rbegin(); it != engine.console().lines().rend(); ++it)
            if (it->rfind("truth, ", 0) == 0 || it->rfind("dare, ", 0) == 0) return *it;
        return "";
    }
    void finishTurn() {
        tapNextTurn();
        wait(1100);
    }
};

TEST(Prompts, AtTruthHundredPercentRomanticAsksTwentyFiveDifferentRomanticTruths) {
    PromptTable t;
    t.s0().party.tdpn = 0;
    t.mark("rg2b");
    const auto& deck = t.game.decks.prompts(t.game.decks.index(PromptKind::Truth, 1));
    std::map<std::string, int> lineOf;
    for (const auto& p : deck) lineOf[p.text] = p.line;

    std::set<std::string> asked;
    for (int turn = 1; turn <= 25; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        t.tap(100, 200);
        const int spinner = t.b1().ppod, chosen = *t.b1().pped;
        t.wait(4000);
        nlohmann::json st = t.game.state();
        EXPECT_EQ(st["promptKind"], "truth");
        EXPECT_EQ(st["promptTopic"], "Romantic");
        const std::string text = st["promptText"];
        ASSERT_TRUE(lineOf.count(text)) << text;
        asked.insert(text);
        EXPECT_EQ(t.lastDrawLine(), "truth, Romantic: decks/truth-romantic.txt:" + std::to_string(lineOf[text]));
        EXPECT_EQ(t.b1().mtb1->text(), shownPrompt(text));
        EXPECT_EQ(t.b1().heading->text(), "TRUTH");

        t.wait(850);
        // Who acts: the chosen player's name under the avatar on the right, the
        // spinner's under the one on the left.
        EXPECT_EQ(t.b1().chosenName->text(), t.name(chosen));
        EXPECT_FLOAT_EQ(t.b1().chosenName->alpha, 1);
        EXPECT_FLOAT_EQ(t.b1().spinnerName->alpha, spinner == chosen ? 0.f : 1.f);
        if (spinner != chosen) {
            EXPECT_EQ(t.b1().spinnerName->text(), t.name(spinner));
            EXPECT_LT(t.b1().spinnerName->x, 160);
        }
        EXPECT_GT(t.b1().chosenName->x, 160);
        EXPECT_TRUE(t.nextTurnEnabled());
        EXPECT_FALSE(t.shows("mb34"));
        t.finishTurn();
        EXPECT_FLOAT_EQ(t.b1().chosenName->alpha, 0);
    }
    EXPECT_EQ(asked.size(), 25u);
}

TEST(Prompts, AtDareHundredPercentTheMarkedDareTopicPlays) {
    PromptTable t;
    t.s0().party.tdpn = 100;
    t.mark("rg3c");
    for (int turn = 1; turn <= 3; ++turn) {
        t.tap(100, 200);
        t.wait(4000);
        EXPECT_EQ(t.game.state()["promptKind"], "dare");
        EXPECT_EQ(t.game.state()["promptTopic"], "Kiss Forever");
        EXPECT_EQ(t.b1().heading->text(), "DARE");
        t.wait(850);
        t.finishTurn();
    }
}

TEST(Prompts, APlayerWhoChoseThemselfGetsNoPromptAboutTheSpinner) {
    PromptTable t;
    test::DeckFolder folder(t.game, {{"dare-normal.txt",
                                      "Kiss the spinner.\nToast the spinner.\nHug the spinner.\nWink at the spinner.\n"
                                      "Bow to the spinner.\nDo a cartwheel.\n"}});
    t.s0().party.tdpn = 100;
    t.aimFrom(180);  // player 1 spins first and the bottle points back at them
    ASSERT_EQ(t.b1().pped, 1);
    t.wait(4000);
    EXPECT_EQ(t.game.state()["promptText"], "Do a cartwheel.");
}

TEST(Prompts, ATopicWithoutPromptsLendsItsTurnToOneThatHasSome) {
    PromptTable t;
    // Assets that hold a single deck: the funny dares.
    test::DeckFolder assets({});
    std::filesystem::create_directories(assets.dir / "decks");
    assets.write("decks/dare-funny.txt", "Moo.\n");
    StubPlatform sparse(assets.dir.string());
    t.game.decks.load(sparse, t.engine.console(), *t.game.text.charset("FONT4"), dareStyle());
    t.s0().party.tdpn = 0;
    t.tap(100, 200);
    t.wait(4000);
    EXPECT_EQ(t.game.state()["promptKind"], "dare");
    EXPECT_EQ(t.game.state()["promptTopic"], "Funny");
    EXPECT_EQ(t.b1().heading->text(), "DARE");
    EXPECT_EQ(t.b1().mtb1->text(), "MOO.");
}

TEST(Prompts, HandPickWaitsForTheChosenPlayersChoice) {
    PromptTable t;
    t.mark("rg1b");
    t.mark("rg3b");
    for (auto [pick, kind, topic] : {std::tuple{"mb35", "dare", "Kiss"}, std::tuple{"mb34", "truth", "Normal"}}) {
        SCOPED_TRACE(pick);
        t.tap(100, 200);
        t.wait(4000);
        EXPECT_EQ(t.b1().heading->text(), "TRUTH OR DARE?");
        EXPECT_TRUE(t.game.state()["promptKind"].is_null());
        EXPECT_TRUE(t.game.state()["picking"]);
        EXPECT_TRUE(t.b1().mtb1->glyphs().empty());
        EXPECT_TRUE(t.shows("mb34") && t.shows("mb35"));
        // Not before the curtains have closed in.
        t.tapDare();
        EXPECT_TRUE(t.game.state()["promptKind"].is_null());
        t.wait(850);
        EXPECT_TRUE(t.enabled("mb34") && t.enabled("mb35"));
        EXPECT_FALSE(t.nextTurnEnabled());
        t.tapNextTurn();
        EXPECT_TRUE(t.b1().picking) << "Next Turn waits for the pick";

        if (std::string(pick) == "mb35")
            t.tapDare();
        else
            t.tapTruth();
        nlohmann::json st = t.game.state();
        EXPECT_EQ(st["promptKind"], kind);
        EXPECT_EQ(st["promptTopic"], topic);
        EXPECT_EQ(t.b1().mtb1->text(), shownPrompt(st["promptText"].get<std::string>()));
        EXPECT_EQ(t.b1().heading->text(), std::string(kind) == "truth" ? "TRUTH" : "DARE");
        EXPECT_FALSE(t.shows("mb34") || t.shows("mb35"));
        EXPECT_FALSE(t.enabled("mb34") || t.enabled("mb35"));
        // A second tap where the other button stood picks nothing more.
        t.wait(30);
        t.tapTruth();
        t.tapDare();
        EXPECT_EQ(t.game.state()["promptText"], st["promptText"]);
        EXPECT_FALSE(t.nextTurnEnabled());
        t.wait(500);
        EXPECT_TRUE(t.nextTurnEnabled());
        t.wait(600);
        t.finishTurn();
    }
}

TEST(Prompts, LeavingWhileThePlayerPicksPutsThePickAway) {
    PromptTable t;
    t.mark("rg1b");
    t.tap(100, 200);
    t.wait(4900);
    ASSERT_TRUE(t.b1().picking);
    t.leaveTable();
    t.wait(40);
    EXPECT_FALSE(t.b1().picking);
    EXPECT_FALSE(t.shows("mb34") || t.shows("mb35"));
    EXPECT_FALSE(t.enabled("mb34") || t.enabled("mb35"));
    EXPECT_FLOAT_EQ(t.b1().chosenName->alpha, 0);
    t.game.s0.overlay.wtouch(34);  // a late command finds no pick open
    EXPECT_TRUE(t.game.state()["promptKind"].is_null());

    t.backToTable();
    t.mark("rg1a");
    t.tap(100, 200);
    t.wait(4900);
    EXPECT_FALSE(t.b1().picking);
    EXPECT_FALSE(t.game.state()["promptKind"].is_null());
    EXPECT_TRUE(t.nextTurnEnabled());
}

// One turn played through to its prompt; the draw's "file:line".
std::string playTurn(PromptTable& t) {
    t.tap(100, 200);
    t.wait(4850);
    const std::string line = t.lastDrawLine();
    t.finishTurn();
    return line.substr(line.find(": ") + 2);
}

TEST(Prompts, AnEveningOfTurnsAtTheDefaultsAsksNoPromptTwice) {
    PromptTable t;
    std::map<std::string, int> askedOn;
    for (int turn = 1; turn <= 120; ++turn) {
        const std::string at = playTurn(t);
        auto [it, fresh] = askedOn.emplace(at, turn);
        EXPECT_TRUE(fresh) << at << " asked on turn " << it->second << " and again on turn " << turn;
    }
}

TEST(Prompts, ASmallPartyIsNeverAskedASeatPromptItIsTooSmallFor) {
    for (int seated : {2, 3}) {
        SCOPED_TRACE(std::to_string(seated) + " players");
        PromptTable t;
        t.s0().party.playern = seated;
        t.s0().pnppupdd();
        t.s0().overlay.icadd();
        t.s0().party.tdpn = 100;
        t.mark("rg3b");  // Kiss: more seat prompts than any other deck
        std::map<int, int> minPlayersOf;
        for (const auto& p : t.game.decks.prompts(t.game.decks.index(PromptKind::Dare, 1))) minPlayersOf[p.line] = p.minPlayers;
        // Past a whole round of the deck, so the held-back ones are all that is left.
        for (int turn = 1; turn <= 70; ++turn) {
            const std::string at = playTurn(t);
            ASSERT_EQ(at.rfind("decks/dare-kiss.txt:", 0), 0u) << at;
            EXPECT_LE(minPlayersOf[std::stoi(at.substr(at.find(':') + 1))], seated) << at;
        }
    }
}

TEST(Prompts, OtherNamesASeatedPlayerButTheOneAsked) {
    PromptTable t;
    test::DeckFolder folder(t.game, {{"dare-normal.txt", "Wave at {other}, then at {other} again.\n"}});
    t.s0().party.tdpn = 100;
    for (int seated : {2, 5}) {
        t.s0().party.playern = seated;
        t.s0().pnppupdd();
        t.s0().overlay.icadd();
        std::set<std::string> named;
        for (int turn = 1; turn <= 30; ++turn) {
            t.tap(100, 200);
            t.wait(4850);
            const int chosen = *t.b1().pped;
            const std::string text = t.game.state()["promptText"];
            std::string other;
            for (int i = 1; i <= seated; ++i)
                if (text == "Wave at " + t.name(i) + ", then at " + t.name(i) + " again.") other = t.name(i);
            ASSERT_NE(other, "") << text;
            EXPECT_NE(other, t.name(chosen));
            EXPECT_EQ(t.b1().mtb1->text(), shownPrompt(text));
            named.insert(other);
            t.finishTurn();
        }
        // Every other player comes up: with two seated, the one who is not asked.
        EXPECT_EQ(named.size(), static_cast<size_t>(seated)) << seated << " players";
    }
}

TEST(Prompts, LongNamesStayOnScreenUnderTheCornerAvatars) {
    PromptTable t;
    for (size_t i = 1; i < t.s0().circle.pnt.size(); ++i) t.s0().circle.pnt[i]->setText("WWWWWWWWWW");
    t.tap(100, 200);
    t.wait(4850);
    ASSERT_NE(t.b1().ppod, *t.b1().pped);
    EXPECT_TRUE(t.onScreen(*t.b1().chosenName));
    EXPECT_TRUE(t.onScreen(*t.b1().spinnerName));
    const float gap = (t.b1().chosenName->x - t.b1().chosenName->layout().widest / 2) -
                      (t.b1().spinnerName->x + t.b1().spinnerName->layout().widest / 2);
    EXPECT_GT(gap, 0) << "the two names overlap";
}

}  // namespace
}  // namespace kal
