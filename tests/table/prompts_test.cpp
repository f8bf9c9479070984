/*
 * Plays turns at the table through taps and waits, and checks which prompt comes up, who is asked
 * and what the screen shows. A turn is a tap at (100, 200), a wait for the spin and the reveal,
 * checks against the game's state, its widgets and the console log, and then Next Turn.
 * PromptTable and PassTable wrap these steps, and DeckFolder puts small known decks in place where
 * the outcome must be certain. The dare share, the party size and the marked radio buttons have to
 * be set before the tap whose turn they are meant to shape. The two Fairness tests go without a
 * table and count random draws directly.
 */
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
#include "table/Countdown.h"
#include "table/Spin.h"

namespace kal {
namespace {

using test::AtTable;

// Over many random spins, as the table makes them, every seat comes up as often as
// chance allows: the chi-squared statistic of the seat counts stays under its critical
// value at the 0.1% level for n - 1 degrees of freedom.
TEST(Fairness, EverySeatIsChosenAsOftenAsChanceAllows) {
    // Keyed by party size: 10 players leave 9 degrees of freedom, whose limit is 27.877. Another
    // size needs its own value from the chi-squared table.
    const std::map<int, double> critical = {{2, 10.828}, {10, 27.877}, {18, 40.790}};
    for (auto [n, limit] : critical) {
        SCOPED_TRACE(std::to_string(n) + " players");
        // A fixed seed makes the counts the same on each run, so a passing test cannot fail later
        // by bad luck.
        Random random(2024);
        // One slot more than there are seats, because seats are numbered from 1.
        std::vector<int> count(static_cast<size_t>(n) + 1, 0);
        // Scaled with the party so that 400 hits are expected per seat at each size: 18 players
        // get 7200 spins.
        const int spins = 400 * n;
        double R = 0;
        for (int s = 0; s < spins; ++s) {
            // Each spin starts from the bearing where the last one ended, so R keeps growing and
            // choose() has to cope with many whole turns. The ends of the draw, 10 and 7200, turn
            // the bottle 1081 and 1800 degrees.
            R = spin::randomTarget(R, random.range(10, 7200));
            const int seat = spin::choose(R, n);
            // Asserted rather than expected, since the seat is used as an index just below.
            ASSERT_GE(seat, 1);
            ASSERT_LE(seat, n);
            ++count[static_cast<size_t>(seat)];
        }
        const double expected = static_cast<double>(spins) / n;
        double chi2 = 0;
        // With 400 expected, a seat that came up 440 times adds 40 * 40 / 400 = 4 to the sum.
        for (int seat = 1; seat <= n; ++seat) chi2 += (count[seat] - expected) * (count[seat] - expected) / expected;
        EXPECT_LT(chi2, limit);
    }
}

// The truth share over 10000 reveals: exact at the ends, and within 3.3 standard
// deviations (the 0.1% level) between them.
TEST(Fairness, TheTruthShareFollowsThePercentage) {
    // Both bounds are inclusive. At 50 percent the standard deviation is the root of 10000 * 0.5 *
    // 0.5, which is 50, and 3.3 of those give 165 either side of 5000.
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
        // The comparison adds 1 for a truth and 0 for a dare. At 0 and 100 percent a single stray
        // draw is enough to fail.
        for (int i = 0; i < 10000; ++i) truths += drawKind(random, c.truthPercent) == PromptKind::Truth;
        EXPECT_GE(truths, c.low) << c.truthPercent << "%";
        EXPECT_LE(truths, c.high) << c.truthPercent << "%";
    }
}

// Helpers shared by the prompt tests. Widgets are looked up by name, while the pick buttons are
// tapped by their place on screen, so a tap tests the same route a finger takes.
struct PromptTable : AtTable {
    void mark(const char* radio) { game.ui.mark(*game.ui.get<ui::RadioButton>(radio)); }
    std::shared_ptr<ui::Widget> button(const char* name) { return game.ui.get(name); }
    // Alpha above zero counts as shown, so a dimmed button is still shown. Whether it takes taps
    // is a separate question, answered by enabled().
    bool shows(const char* name) { return button(name)->alpha > 0; }
    bool enabled(const char* name) { return game.ui.isEnabled(name); }
    void tapTruth() { tap(92, 268); }
    void tapDare() { tap(228, 268); }
    // Takes x as the middle of the text and measures by its widest line: text 200 wide fits the
    // 320 wide screen only with x from 100 to 220.
    bool onScreen(const BitmapText& t) {
        const float half = t.layout().widest / 2;
        return t.x - half >= 0 && t.x + half <= 320;
    }
    // Searches the log from its newest line back, so after a pass it gives the second draw and not
    // the first. The result is empty when nothing has been drawn yet.
    std::string lastDrawLine() {
        for (auto it = engine.console().lines().rbegin(); it != engine.console().lines().rend(); ++it)
            if (it->rfind("truth, ", 0) == 0 || it->rfind("dare, ", 0) == 0) return *it;
        return "";
    }
    // The wait lets the reveal clear away, names included, before the next turn's tap.
    void finishTurn() {
        tapNextTurn();
        wait(1100);
    }
};

// Marks the Romantic truths and plays 25 turns, comparing each prompt in the state with the deck,
// the console line, the text on screen and the names of the two players.
TEST(Prompts, AtTruthHundredPercentRomanticAsksTwentyFiveDifferentRomanticTruths) {
    PromptTable t;
    // tdpn is the percentage of dares: 0 asks for truths and 100 for dares, here and in the tests
    // below.
    t.s0().party.tdpn = 0;
    t.mark("rg2b");
    const auto& deck = t.game.decks.prompts(t.game.decks.index(PromptKind::Truth, 1));
    // Maps each text to its line in the deck's file, so that the logged "file:line" can be checked
    // against the prompt shown.
    std::map<std::string, int> lineOf;
    for (const auto& p : deck) lineOf[p.text] = p.line;

    std::set<std::string> asked;
    for (int turn = 1; turn <= 25; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        t.tap(100, 200);
        // Both seats are already settled by the tap, so they can be read before the bottle has
        // come to rest.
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

        // The prompt is there after 4000 ms, but Next Turn is only checked after 850 more. Tests
        // that need both at once wait 4850.
        t.wait(850);
        // Who acts: the chosen player's name under the avatar on the right, the
        // spinner's under the one on the left.
        EXPECT_EQ(t.b1().chosenName->text(), t.name(chosen));
        EXPECT_FLOAT_EQ(t.b1().chosenName->alpha, 1);
        // A player who chose themself is named once, on the right, and the spinner's label stays
        // hidden.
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
    // The set keeps one copy of each text, so 25 entries after 25 turns mean that none was
    // repeated.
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
    // Five of the six prompts name the spinner, so a draw that ignored the rule would most likely
    // pick one of them, and only the cartwheel can be right.
    test::DeckFolder folder(t.game, {{"dare-normal.txt",
                                      "Kiss the spinner.\nToast the spinner.\nHug the spinner.\nWink at the spinner.\n"
                                      "Bow to the spinner.\nDo a cartwheel.\n"}});
    t.s0().party.tdpn = 100;
    // A press below the centre sends the bottle the opposite way: 180 + 180 is a whole turn,
    // bearing 0, where player 1 sits.
    t.aimFrom(180);  // player 1 spins first and the bottle points back at them
    ASSERT_EQ(t.b1().pped, 1);
    t.wait(4000);
    EXPECT_EQ(t.game.state()["promptText"], "Do a cartwheel.");
}

// In every language the prompts that speak of the spinner wait while the chosen player
// spun themself: those standing where an English one names the spinner, each naming
// the spinner in its own words (two translations put it otherwise).
TEST(Prompts, InEveryLanguageAPlayerWhoChoseThemselfGetsNoPromptAboutTheSpinner) {
    // Written in capitals because they are looked for in the text as shownPrompt() gives it, not
    // as it stands in the deck.
    const std::map<std::string, std::string> spinner = {
        {"en", "SPINNER"}, {"de", "GEDREHT"}, {"es", "GIRÓ"},    {"fr", "LANCÉ"},  {"it", "GIRATO"},
        {"nl", "DRAAIER"}, {"pl", "KRĘCIŁ"},  {"pt-BR", "GIROU"}, {"ru", "КРУТИЛ"}, {"tr", "ÇEVİREN"},
    };
    // The number is the prompt's index in its deck, counted from 0 as in `where` below, and not a
    // line of the file. These two must still be held back; only the check for the word is skipped.
    const std::set<std::string> reworded = {"fr/dare-kiss-forever.txt:21", "de/dare-kiss-forever.txt:21"};
    PromptTable t;
    t.game.setLanguage("en");
    std::vector<std::vector<bool>> english;  // per deck, per prompt: whether it names the spinner
    // The English decks decide which prompts are about the spinner, and the translations are
    // matched to them by deck and position. A prompt moved in one language alone would be compared
    // with the wrong one.
    for (int d = 0; d < static_cast<int>(kDeckInfo.size()); ++d) {
        english.emplace_back();
        for (const Prompt& p : t.game.decks.prompts(d)) english.back().push_back(shownPrompt(p.text).find("SPINNER") != std::string::npos);
    }
    for (const auto& [code, words] : spinner) {
        SCOPED_TRACE(code);
        t.game.setLanguage(code);
        ASSERT_EQ(t.game.decks.language(), code);
        // Makes the chosen player the spinner directly, without a spin, and then asks for the rule
        // that says which prompts suit such a turn.
        t.b1().pped = t.b1().ppod;
        const auto fits = t.b1().fitsThisTurn();
        int held = 0;
        for (int d = 0; d < static_cast<int>(kDeckInfo.size()); ++d) {
            const auto& prompts = t.game.decks.prompts(d);
            // Stops at the shorter of the two decks, so a translation with more or fewer prompts
            // than the English one stays within both lists.
            for (size_t k = 0; k < prompts.size() && k < english[static_cast<size_t>(d)].size(); ++k) {
                const std::string where = code + "/" + kDeckInfo[static_cast<size_t>(d)].file + ":" + std::to_string(k);
                const bool aboutSpinner = english[static_cast<size_t>(d)][k];
                // A prompt that needs more players than are seated may be refused for that reason
                // alone, which would say nothing about the spinner rule.
                if (prompts[k].minPlayers > t.s0().party.playern) continue;
                EXPECT_EQ(fits(prompts[k]), !aboutSpinner) << where << " " << prompts[k].text;
                if (!aboutSpinner) continue;
                ++held;
                if (!reworded.count(where))
                    EXPECT_NE(shownPrompt(prompts[k].text, code).find(words), std::string::npos) << where << " " << prompts[k].text;
            }
        }
        // Keeps the test from passing emptily: had no English prompt matched "SPINNER", the loop
        // would have held back nothing.
        EXPECT_GT(held, 30);
    }
}

// The dark plate under a name in the reveal reaches over the accents of its capitals, so
// no tilde or breve stands on the curtain; a plain name keeps the plate's own height.
TEST(Prompts, ANamePlateCoversTheAccentsOfItsName) {
    // Tilde, cedilla and breve, Latin and Cyrillic, with ANNA as the plain name that must leave
    // the plate's height unchanged.
    for (const char* name : {"JOÃO", "ÇAĞLA", "ЙОЖИК", "ANNA"}) {
        SCOPED_TRACE(name);
        PromptTable t;
        // Every seat gets the same name, so both labels can be checked without knowing who was
        // chosen.
        for (auto& n : t.s0().party.pDataName) n = name;
        t.s0().pnppupdd();
        t.tap(100, 200);
        t.wait(6500);
        for (auto [label, plate] : {std::pair{t.b1().chosenName, t.b1().chosenPlate}, std::pair{t.b1().spinnerName, t.b1().spinnerPlate}}) {
            ASSERT_EQ(label->text(), name);
            const Rect ink = label->screenBounds(), box = plate->screenBounds();
            // Heights grow downwards, so a plate top no greater than the ink's top reaches at
            // least as high as the accents. The 0.01 only absorbs rounding.
            EXPECT_LE(box.top, ink.top + 0.01f);
            EXPECT_GE(box.bottom, label->y + kal::Table::kNamePlateHeight / 2 - 0.01f);
            if (std::string(name) == "ANNA") EXPECT_FLOAT_EQ(box.bottom - box.top, kal::Table::kNamePlateHeight);
        }
    }
}

TEST(Prompts, ATopicWithoutPromptsLendsItsTurnToOneThatHasSome) {
    PromptTable t;
    // Assets that hold a single deck: the funny dares.
    test::DeckFolder assets({});
    std::filesystem::create_directories(assets.dir / "decks");
    assets.write("decks/dare-funny.txt", "Moo.\n");
    StubPlatform sparse(assets.dir.string());
    t.game.decks.load(sparse, t.engine.console(), *t.game.text.charset("FONT4"), dareStyle());
    // Asks for a truth while no truth deck has a prompt, so the kind has to give way as well as
    // the topic.
    t.s0().party.tdpn = 0;
    t.tap(100, 200);
    t.wait(4000);
    EXPECT_EQ(t.game.state()["promptKind"], "dare");
    EXPECT_EQ(t.game.state()["promptTopic"], "Funny");
    EXPECT_EQ(t.b1().heading->text(), "DARE");
    EXPECT_EQ(t.b1().mtb1->text(), "MOO.");
}

// Plays two Hand Pick turns at one table, first picking the dare and then the truth, and checks
// what is shut and what is open before, at and after the pick.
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
        // The buttons are already visible at this point, yet a tap on one must do nothing until
        // the curtains have met.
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
        // Read with no wait after the tap, so the prompt, its heading and its sound all have to
        // come with the pick itself.
        nlohmann::json st = t.game.state();
        // The sting is the picked kind's, as it is picked: the curtains met without one.
        std::vector<std::string> stings;
        // The sound log runs on through both turns, which is why one sting is expected after the
        // first pick and two after the second.
        for (const auto& s : t.engine.soundLog())
            if (s.file == "snd_truth.mp3" || s.file == "snd_dare.mp3") stings.push_back(s.file);
        EXPECT_EQ(stings.back(), std::string("snd_") + kind + ".mp3");
        EXPECT_EQ(t.engine.soundLog().back().t, t.engine.now());
        EXPECT_EQ(stings.size(), std::string(pick) == "mb35" ? 1u : 2u);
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
        // Next Turn stays shut for a moment after the pick: still off at 30 ms, and on by 530.
        EXPECT_FALSE(t.nextTurnEnabled());
        t.wait(500);
        EXPECT_TRUE(t.nextTurnEnabled());
        t.wait(600);
        t.finishTurn();
    }
}

// Walks away with the pick still open, checks that its buttons and the chosen name are gone, and
// then plays an ordinary turn to see that nothing of it is left over.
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
    // Calls the overlay directly, because the disabled button would not pass a tap on.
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
    // Keeps what follows the topic: "dare, Kiss: decks/dare-kiss.txt:7" gives
    // "decks/dare-kiss.txt:7". A draw must have been logged by now, since an empty line has
    // nothing to cut.
    return line.substr(line.find(": ") + 2);
}

TEST(Prompts, AnEveningOfTurnsAtTheDefaultsAsksNoPromptTwice) {
    PromptTable t;
    std::map<std::string, int> askedOn;
    for (int turn = 1; turn <= 120; ++turn) {
        const std::string at = playTurn(t);
        // emplace() leaves an existing entry alone, so on a repeat the message can name both the
        // first turn and this one.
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
        // The log names a prompt by its line, so the player minimum is looked up by line too.
        std::map<int, int> minPlayersOf;
        for (const auto& p : t.game.decks.prompts(t.game.decks.index(PromptKind::Dare, 1))) minPlayersOf[p.line] = p.minPlayers;
        // Past a whole round of the deck, so the held-back ones are all that is left.
        for (int turn = 1; turn <= 70; ++turn) {
            const std::string at = playTurn(t);
            // Line numbers mean something only within this deck, so a prompt from another one must
            // end the test before the lookup.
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
        // Collects the names over all thirty turns. The player asked changes from turn to turn, so
        // with two seated both names should turn up here.
        std::set<std::string> named;
        for (int turn = 1; turn <= 30; ++turn) {
            t.tap(100, 200);
            t.wait(4850);
            const int chosen = *t.b1().pped;
            const std::string text = t.game.state()["promptText"];
            std::string other;
            // The text matches only if both placeholders were filled with the same player's name.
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

// Adds the Pass button and the countdown ring to the prompt helpers.
struct PassTable : PromptTable {
    void tapPass() { tap(160, 404); }
    void tapRing() { tap(Countdown::kX, Countdown::kY); }
    // Counts the group's unnamed boxes at full alpha; named boxes and other kinds of widget are
    // left out, and a dot that is merely dimmed does not count as lit.
    int litDots() {
        int lit = 0;
        for (const auto& o : b1().countdown.group->children())
            if (dynamic_cast<const Box*>(o.get()) && o->name.empty() && o->tint.a == 1) ++lit;
        return lit;
    }
    // The party size is set first, and the two calls that follow bring the table into line with
    // it.
    void seat(int n) {
        s0().party.playern = n;
        s0().pnppupdd();
        s0().overlay.icadd();
    }
    // Long enough for the prompt to be up and the buttons under it to take taps.
    void reveal() {
        tap(100, 200);
        wait(4850);
    }
    // Players count from 1 and the list of passes from 0.
    int passesOf(int player) { return game.state()["passes"][static_cast<size_t>(player - 1)]; }
};

TEST(Pass, EachSeatPassesOnceInAsManyTurnsAsThereArePlayersAndGetsAnotherPromptAtOnce) {
    PassTable t;
    t.seat(3);
    t.s0().party.tdpn = 100;
    t.mark("rg3d");  // Funny dares
    std::map<int, int> lastPass;  // seat to the turn of its pass
    int passed = 0, refused = 0;
    for (int turn = 1; turn <= 30; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        t.reveal();
        const int chosen = *t.b1().pped;
        // The test's own reckoning of the rule for three players: a pass on turn 4 leaves that
        // seat without one on turns 5 and 6, and turn 7 gives it back, as 7 - 4 is 3.
        const bool ready = !lastPass.count(chosen) || turn - lastPass[chosen] >= 3;
        EXPECT_EQ(t.game.state()["passReady"], ready);
        EXPECT_EQ(t.enabled("mb36"), ready);
        // A spent pass is dimmed, not hidden, so the player can see that it exists.
        EXPECT_FLOAT_EQ(t.button("mb36")->alpha, ready ? 1.f : 0.4f);
        // The states before and after are taken right around the tap, so the new prompt has to
        // arrive without any wait.
        const nlohmann::json before = t.game.state();
        const std::string drawn = t.lastDrawLine();
        t.tapPass();
        const nlohmann::json after = t.game.state();
        EXPECT_EQ(after["promptKind"], "dare");
        EXPECT_EQ(after["promptTopic"], "Funny");
        if (ready) {
            ++passed;
            lastPass[chosen] = turn;
            EXPECT_NE(after["promptText"], before["promptText"]);
            EXPECT_NE(t.lastDrawLine(), drawn);
            EXPECT_EQ(t.b1().mtb1->text(), shownPrompt(after["promptText"].get<std::string>()));
            EXPECT_EQ(t.passesOf(chosen), before["passes"][static_cast<size_t>(chosen - 1)].get<int>() + 1);
            EXPECT_FALSE(after["passReady"]);
            EXPECT_FALSE(t.enabled("mb36"));
            EXPECT_FLOAT_EQ(t.button("mb36")->alpha, 0.4f);
            // A second tap, past the buttons' guard against double taps, finds it spent.
            t.wait(600);
            t.tapPass();
            EXPECT_EQ(t.game.state()["promptText"], after["promptText"]);
        } else {
            ++refused;
            EXPECT_EQ(after["promptText"], before["promptText"]);
            EXPECT_EQ(after["passes"], before["passes"]);
        }
        EXPECT_TRUE(t.nextTurnEnabled());
        t.wait(600);
        t.finishTurn();
        EXPECT_FALSE(t.enabled("mb36"));
    }
    // Makes sure that both branches above were really taken during the thirty turns.
    EXPECT_GT(passed, 5);
    EXPECT_GT(refused, 0);
    // One entry per seated player; the new party below is back to ten seats, hence ten zeros.
    EXPECT_EQ(t.game.state()["passes"].size(), 3u);
    // A new party gives every seat its pass again and counts from nothing.
    t.b1().panel.newParty();
    EXPECT_EQ(t.game.state()["passes"], nlohmann::json::parse("[0,0,0,0,0,0,0,0,0,0]"));
}

TEST(Pass, APassedPromptGoesBackIntoTheBagAndComesBeforeTheRoundEnds) {
    PassTable t;
    test::DeckFolder folder(t.game, {{"dare-normal.txt", "One.\nTwo.\nThree.\nFour.\n"}});
    t.s0().party.tdpn = 100;
    t.reveal();
    const std::string passed = t.game.state()["promptText"];
    t.tapPass();
    // The round starts with the prompt that replaced the passed one. If Two is passed for One,
    // then Three, Four and Two must fill the other three turns, in whatever order.
    std::vector<std::string> round{t.game.state()["promptText"]};
    EXPECT_NE(round[0], passed);
    for (int turn = 2; turn <= 4; ++turn) {
        t.wait(600);
        t.finishTurn();
        t.reveal();
        round.push_back(t.game.state()["promptText"]);
    }
    // The four turns of the round ask all four prompts, the passed one among them.
    EXPECT_EQ(std::set<std::string>(round.begin(), round.end()),
              (std::set<std::string>{"One.", "Two.", "Three.", "Four."}));
}

TEST(Pass, HandPickKeepsItsChoiceAndAPromptAloneInItsDeckStays) {
    PassTable t;
    // Two Kiss dares leave exactly one to change to, and the lone truth leaves none.
    test::DeckFolder folder(t.game, {{"dare-kiss.txt", "Kiss a hand, if they agree.\nBlow a kiss.\n"},
                                     {"truth-normal.txt", "Only this?\n"}});
    t.mark("rg1b");  // Hand Pick
    t.mark("rg3b");  // Kiss dares
    t.reveal();
    // Nothing to pass while the player picks.
    EXPECT_FLOAT_EQ(t.button("mb36")->alpha, 0);
    t.tapPass();
    EXPECT_TRUE(t.b1().picking);
    t.tapDare();
    t.wait(600);
    const std::string first = t.game.state()["promptText"];
    t.tapPass();
    // The pass draws again from the kind and topic already picked, without opening the pick a
    // second time.
    EXPECT_EQ(t.game.state()["promptKind"], "dare");
    EXPECT_EQ(t.game.state()["promptTopic"], "Kiss");
    EXPECT_NE(t.game.state()["promptText"], first);
    t.wait(600);
    t.finishTurn();

    // A truth with no other in its deck stays, and the pass is still there.
    t.b1().resetPasses();
    // With the passes reset beforehand, a spent pass cannot be the reason why the prompt stays.
    t.reveal();
    t.tapTruth();
    t.wait(600);
    ASSERT_EQ(t.game.state()["promptText"], "Only this?");
    t.tapPass();
    EXPECT_EQ(t.game.state()["promptText"], "Only this?");
    // A pass that could change nothing is not used up.
    EXPECT_TRUE(t.game.state()["passReady"]);
}

TEST(Countdown, ATimedDareCountsDownFromATapAndEndsWithASound) {
    PassTable t;
    // Both prompts carry the {3s} mark, so the turn is timed whichever is drawn.
    test::DeckFolder folder(t.game, {{"dare-normal.txt", "Hop for three seconds. {3s}\nHop twice. {3s}\n"}});
    t.s0().party.tdpn = 100;
    t.reveal();
    EXPECT_EQ(t.b1().mtb1->text(), shownPrompt(t.game.state()["promptText"].get<std::string>()));
    EXPECT_EQ(t.game.state()["countdown"], 3);
    EXPECT_FLOAT_EQ(t.b1().countdown.group->alpha, 1);
    // It waits for its tap.
    t.wait(5000);
    EXPECT_EQ(t.game.state()["countdown"], 3);
    EXPECT_FALSE(t.game.state()["countdownRunning"]);
    // Sounds are counted from here, since the log also holds whatever played earlier.
    const size_t sounds = t.soundsOf(Countdown::kEndSound);
    t.tapRing();
    EXPECT_TRUE(t.game.state()["countdownRunning"]);
    t.tapRing();  // a second tap does not start it again
    t.wait(1000);
    EXPECT_EQ(t.game.state()["countdown"], 2);
    // With two of the three seconds left 16 dots are lit, and none at the end: the ring empties
    // along with the time.
    EXPECT_EQ(t.litDots(), 16);
    t.wait(1000);
    EXPECT_EQ(t.game.state()["countdown"], 1);
    EXPECT_EQ(t.soundsOf(Countdown::kEndSound), sounds);
    t.wait(1000);
    EXPECT_EQ(t.game.state()["countdown"], 0);
    EXPECT_FALSE(t.game.state()["countdownRunning"]);
    EXPECT_EQ(t.litDots(), 0);
    EXPECT_EQ(t.soundsOf(Countdown::kEndSound), sounds + 1);
    t.wait(3000);
    EXPECT_EQ(t.soundsOf(Countdown::kEndSound), sounds + 1);
    t.finishTurn();
    // Null means that the turn has no countdown, while 0 above means one that has run out and is
    // still shown.
    EXPECT_TRUE(t.game.state()["countdown"].is_null());
    EXPECT_FLOAT_EQ(t.b1().countdown.group->alpha, 0);
}

TEST(Countdown, APassALeaveOrAnUntimedPromptStopsOrHidesIt) {
    PassTable t;
    test::DeckFolder folder(t.game, {{"dare-normal.txt", "Hop. {5s}\nWave.\n"}});
    t.s0().party.tdpn = 100;
    // Two turns are enough to meet the timed prompt. If Hop comes first, the pass puts it back and
    // Wave takes its place, so Hop is left for the second turn.
    for (int turn = 0; turn < 2; ++turn) {
        t.reveal();
        const bool timed = t.game.state()["promptText"] == "Hop.";
        EXPECT_EQ(t.game.state()["countdown"].is_null(), !timed);
        // For the untimed prompt this taps the place where the ring would be, and nothing may
        // start.
        t.tapRing();
        EXPECT_EQ(t.game.state()["countdownRunning"], timed);
        const size_t sounds = t.soundsOf(Countdown::kEndSound);
        if (timed) {
            // The pass brings the untimed one: the ring goes with the running seconds.
            t.wait(2000);
            t.tapPass();
            EXPECT_TRUE(t.game.state()["countdown"].is_null());
            // Outlasts the three seconds that were left of the five, so a countdown still running
            // unseen would be heard.
            t.wait(6000);
            EXPECT_EQ(t.soundsOf(Countdown::kEndSound), sounds);
        }
        t.finishTurn();
    }
    // Leaving the table mid-count ends it without a sound.
    t.b1().resetPasses();
    // Leaves the loop with Hop still on the table, because only a turn with the other prompt is
    // finished.
    for (int turn = 0; turn < 2 && t.game.state()["promptText"] != "Hop."; ++turn) {
        t.reveal();
        if (t.game.state()["promptText"] != "Hop.") t.finishTurn();
    }
    ASSERT_EQ(t.game.state()["promptText"], "Hop.");
    t.tapRing();
    const size_t sounds = t.soundsOf(Countdown::kEndSound);
    t.leaveTable();
    // Longer than the whole five seconds, so the end sound would have come by now had the count
    // gone on.
    t.wait(8000);
    EXPECT_EQ(t.soundsOf(Countdown::kEndSound), sounds);
    EXPECT_FALSE(t.game.state()["countdownRunning"]);
}

TEST(Prompts, LongNamesStayOnScreenUnderTheCornerAvatars) {
    PromptTable t;
    // Ten of the widest capitals are put straight into the seat labels, starting at 1 because slot
    // 0 is no player's.
    for (size_t i = 1; i < t.s0().circle.pnt.size(); ++i) t.s0().circle.pnt[i]->setText("WWWWWWWWWW");
    t.tap(100, 200);
    t.wait(4850);
    // Only two different players give two names to compare.
    ASSERT_NE(t.b1().ppod, *t.b1().pped);
    EXPECT_TRUE(t.onScreen(*t.b1().chosenName));
    EXPECT_TRUE(t.onScreen(*t.b1().spinnerName));
    // From the right edge of the spinner's name to the left edge of the chosen one's: names 140
    // wide at x 80 and 240 end at 150 and begin at 170, a gap of 20.
    const float gap = (t.b1().chosenName->x - t.b1().chosenName->layout().widest / 2) -
                      (t.b1().spinnerName->x + t.b1().spinnerName->layout().widest / 2);
    EXPECT_GT(gap, 0) << "the two names overlap";
}

}  // namespace
}  // namespace kal
