#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "setup/Key.h"
#include "game/Utf8.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

using test::GameFixture;

// Player 1's edit page is open, as a player gets there.
struct KeyboardTest : ::testing::Test, GameFixture {
    KeyboardTest() {
        reachPlayerPage();
        tap(160, 100);  // player 1's avatar
        wait(600);
    }

    Keyboard& kb() { return game.s0.keyboard; }
    std::string bar() { return game.ui.caption("namebar"); }
    void openKeyboard() { tap(200, 93); }
    void tapKey(int id) {
        const auto& key = kb().keyB.at(id);
        tap(key->x, key->y + game.s0.keyGroup->y);
    }
    // Letters and digits type themselves; '^' is caps, '<' backspace, '_' space, '#' Enter.
    void type(const std::string& keys) {
        for (char c : keys) {
            switch (c) {
                case '^': tapKey(Keyboard::kCaps); break;
                case '<': tapKey(Keyboard::kBackspace); break;
                case '_': tapKey(Keyboard::kSpace); break;
                case '#': tapKey(Keyboard::kEnter); break;
                default:
                    for (int id = 1; id <= 36; ++id)
                        if (kb().keysm(id) == static_cast<unsigned char>(c)) tapKey(id);
            }
        }
    }
    void expectClosed() {
        EXPECT_FALSE(kb().keyhere);
        EXPECT_EQ(game.s0.keyGroup->y, 260);
        EXPECT_EQ(game.s0.covnbm->alpha, 0);
    }
    BitmapText& label1() { return *game.s0.circle.pnt.at(1); }
};

TEST_F(KeyboardTest, TheStateDumpShowsTheEditedPlayerAndTheTyping) {
    openKeyboard();
    type("ab<c");
    const auto st = game.state();
    EXPECT_EQ(st["pednow"], 1);
    // Player 1's seat: straight up from the centre, at radius 140.
    EXPECT_EQ(st["poldx"], 160);
    EXPECT_EQ(st["poldy"], 100);
    EXPECT_EQ(st["keyhere"], true);
    EXPECT_EQ(st["txtct"], 2);
}

TEST_F(KeyboardTest, KeysSitOnTheirGridBelowTheScreenUntilTheNameBarOpensThem) {
    struct Case {
        int id;
        float x, y;
        const char* caption;
    };
    for (Case c : {Case{27, 24, 347, "1"}, Case{36, 294, 347, "0"}, Case{1, 24, 378, "q"}, Case{19, 264, 409, "l"},
                   Case{37, 294, 409, ""}, Case{39, 24, 440, ""}, Case{26, 234, 440, "m"}, Case{38, 294, 440, ""}}) {
        const auto& key = kb().keyB.at(c.id);
        EXPECT_EQ(key->i, c.id);
        EXPECT_EQ(key->x, c.x) << c.id;
        EXPECT_EQ(key->y, c.y) << c.id;
        auto cap = std::dynamic_pointer_cast<Caption>(game.s0.keyGroup->find("keycap" + std::to_string(c.id)));
        ASSERT_TRUE(cap);
        EXPECT_EQ(cap->text(), c.caption);
        EXPECT_EQ(cap->x, c.x);
    }
    EXPECT_EQ(kb().keyB[37]->normalFile(), "zk11.png");
    EXPECT_EQ(kb().keyB[40]->pressedFile(), "zk14o.png");
    EXPECT_GE(game.s0.keyGroup->screenBounds().top, 480);
    expectClosed();
    openKeyboard();
    EXPECT_TRUE(kb().keyhere);
    EXPECT_EQ(game.s0.keyGroup->y, 0);
    EXPECT_FLOAT_EQ(game.s0.covnbm->alpha, 0.01f);
    EXPECT_EQ(bar(), "");
    // Open, it reaches the screen's foot: nothing of the page's "Back" shows under it.
    EXPECT_NEAR(game.s0.keyGroup->screenBounds().bottom, 480, 0.01);
}

TEST_F(KeyboardTest, TypingFollowsTheLimitsAndTheOneShotCapitals) {
    struct Case {
        const char* keys;
        const char* shown;
        bool capsAfter;
    };
    for (Case c : {
             Case{"abcdefghijk", "abcdefghij", false},     // the eleventh character is ignored
             Case{"abcdefghij_", "abcdefghij", false},     // so is a space after ten
             Case{"abcdefghij<", "abcdefghi", false},      // backspace still works at ten
             Case{"<", "", false},                         // and does nothing on nothing
             Case{"^1", "1", false},                       // a digit spends the capitals
             Case{"^ab", "Ab", false},                     // only the next key is a capital
             Case{"^^ab", "Ab", false},                    // caps again stays armed once
             Case{"^_<a", "A", false},                     // space and backspace leave them armed
             Case{"abcdefghij^k", "abcdefghij", false},    // no room: disarmed, nothing typed
             Case{"abcdefghij^", "abcdefghij", true},
             Case{"__a__", "  a  ", false},
         }) {
        SCOPED_TRACE(c.keys);
        openKeyboard();
        type(c.keys);
        EXPECT_EQ(bar(), c.shown);
        EXPECT_EQ(kb().txtct, std::string(c.shown).size());
        EXPECT_EQ(kb().capon, c.capsAfter);
        EXPECT_FLOAT_EQ(kb().keyB[Keyboard::kCaps]->alpha, c.capsAfter ? 0.8f : 1.f);
        type(c.capsAfter ? "a#" : "#");  // spend leftover capitals, then close
        expectClosed();
    }
}

TEST_F(KeyboardTest, EnterWritesCapitalsToTheLabelTitleAndRosterWhileTheBarKeepsTheTyping) {
    struct Case {
        const char* keys;
        const char* name;
        float scale;
    };
    for (Case c : {Case{"abc", "ABC", 1.2f}, Case{"a", "A", 1.75f}, Case{"_b0b1_", " B0B1 ", 0.7f},
                   Case{"b0b1", "B0B1", 0.95f}}) {
        SCOPED_TRACE(c.keys);
        const Vec2 at{label1().x, label1().y};
        const float rotation = label1().rotation;
        openKeyboard();
        type(std::string(c.keys) + "#");
        expectClosed();
        std::string typed = c.keys;
        std::replace(typed.begin(), typed.end(), '_', ' ');
        EXPECT_EQ(bar(), typed);
        EXPECT_EQ(label1().text(), c.name);
        EXPECT_FLOAT_EQ(label1().xScale, c.scale);
        EXPECT_EQ(label1().x, at.x);
        EXPECT_EQ(label1().y, at.y);
        EXPECT_EQ(label1().rotation, rotation);
        EXPECT_EQ(game.s0.stit4->text(), c.name);
        EXPECT_EQ(game.s0.party.pDataName[0], c.name);
    }
    wait(600);  // past the dispatcher's guard after Enter
    tapBack();  // the next visit fills the bar from the stored name
    wait(600);
    tap(160, 100);
    wait(600);
    EXPECT_EQ(bar(), "B0B1");
}

// Names are counted in characters and upper-cased as the party's language writes them.
TEST_F(KeyboardTest, NamesAreCharactersInTheLanguagesOwnCapitals) {
    struct Case {
        const char* language;
        const char* keys;
        const char* shown;
        size_t characters;
        const char* name;
    };
    for (Case c : {
             Case{"en", "^iz", "Iz", 2, "IZ"},
             Case{"tr", "^iz", "\u0130z", 2, "\u0130Z"},
             Case{"tr", "^ii<", "\u0130", 1, "\u0130"},  // backspace takes the whole character
             Case{"tr", "^i<^ia", "\u0130a", 2, "\u0130A"},
             Case{"tr", "^i^i^i^i^i^i^i^i^i^i^i", "\u0130\u0130\u0130\u0130\u0130\u0130\u0130\u0130\u0130\u0130", 10,
                  "\u0130\u0130\u0130\u0130\u0130\u0130\u0130\u0130\u0130\u0130"},  // ten, in twenty bytes
         }) {
        SCOPED_TRACE(std::string(c.language) + " " + c.keys);
        game.words.loadText(c.language, "", "", game.engine.console());
        openKeyboard();
        type(c.keys);
        EXPECT_EQ(bar(), c.shown);
        EXPECT_EQ(kb().txtct, c.characters);
        type("#");
        EXPECT_EQ(label1().text(), c.name);
        EXPECT_EQ(game.s0.party.pDataName[0], c.name);
        wait(600);
    }
}

// The keys carry the party's language's letters where its phones put them, shown in the
// case they type.
TEST_F(KeyboardTest, TheKeysFollowTheLanguage) {
    struct Case {
        const char* language;
        int id;
        const char32_t shows;
    };
    for (Case c : {Case{"en", 1, U'q'}, Case{"en", 20, U'z'}, Case{"de", 6, U'z'}, Case{"de", 20, U'y'},
                   Case{"fr", 1, U'a'}, Case{"fr", 11, U'q'}, Case{"fr", 20, U'w'}, Case{"fr", 26, U'm'},
                   Case{"ru", 27, U'\u0439'}, Case{"ru", 1, U'\u0444'}, Case{"ru", 23, U'\u0451'},
                   Case{"pt-BR", 1, U'q'}, Case{"tr", 8, U'i'}, Case{"xx", 6, U'y'}, Case{"en", 27, U'1'}}) {
        SCOPED_TRACE(std::string(c.language) + " key " + std::to_string(c.id));
        game.words.loadText(c.language, "", "", game.engine.console());
        openKeyboard();
        EXPECT_EQ(kb().keysm(c.id), c.shows);
        auto cap = std::dynamic_pointer_cast<Caption>(game.s0.keyGroup->find("keycap" + std::to_string(c.id)));
        EXPECT_EQ(cap->text(), encodeUtf8(std::u32string(1, c.shows)));
        type("^");
        EXPECT_EQ(cap->text(), upperCase(encodeUtf8(std::u32string(1, c.shows)), c.language)) << "caps armed";
        tapKey(c.id);  // spends the capitals
        type("#");
        wait(600);
    }
}

// Held, a key offers its accented letters in a row above it; a tap there types one, as
// does sliding onto it and lifting; anywhere else closes the row.
TEST_F(KeyboardTest, AHeldKeyOffersItsAccentedLetters) {
    auto hold = [&](int id, long long ms) {
        const auto& key = kb().keyB.at(id);
        down(key->x, key->y + game.s0.keyGroup->y);
        wait(ms);
    };
    auto lift = [&](int id) {
        const auto& key = kb().keyB.at(id);
        up(key->x, key->y + game.s0.keyGroup->y);
    };
    auto alternatives = [&] {
        std::string out;
        for (const auto& k : kb().alternativeKeys()) {
            auto cap = std::dynamic_pointer_cast<Caption>(game.s0.keyGroup->childList()->at(
                std::find(game.s0.keyGroup->childList()->begin(), game.s0.keyGroup->childList()->end(), k) -
                game.s0.keyGroup->childList()->begin() + 1));
            out += cap ? cap->text() : "?";
        }
        return out;
    };
    game.words.loadText("de", "", "", game.engine.console());
    openKeyboard();
    hold(11, 300);  // "a", not held long enough
    lift(11);
    EXPECT_EQ(bar(), "a");
    EXPECT_TRUE(kb().alternativeKeys().empty());
    hold(11, 500);
    lift(11);
    EXPECT_EQ(bar(), "a") << "the held key types nothing itself";
    EXPECT_EQ(alternatives(), "\u00E4");
    const auto& umlaut = kb().alternativeKeys().front();
    EXPECT_LT(umlaut->y, kb().keyB[11]->y);
    tap(umlaut->x, umlaut->y);
    EXPECT_EQ(bar(), "a\u00E4");
    EXPECT_TRUE(kb().alternativeKeys().empty());
    // Capitals armed: the row offers, and types, the capital.
    type("^");
    hold(12, 500);  // "s"
    EXPECT_EQ(alternatives(), "\u00DF") << "no one-letter capital in everyday German: Enter writes SS";
    lift(12);
    tap(160, 200);  // elsewhere: the row closes, nothing typed
    EXPECT_TRUE(kb().alternativeKeys().empty());
    EXPECT_EQ(bar(), "a\u00E4");
    // Held, slid onto an alternative and lifted there.
    hold(23, 500);  // "v", which offers nothing
    EXPECT_TRUE(kb().alternativeKeys().empty());
    lift(23);
    hold(7, 500);
    ASSERT_EQ(kb().alternativeKeys().size(), 1u);
    const auto& ue = kb().alternativeKeys().front();
    move(ue->x, ue->y);
    up(ue->x, ue->y);
    EXPECT_TRUE(kb().alternativeKeys().empty());
    EXPECT_EQ(bar(), "a\u00E4V\u00FC");
    type("#");
    EXPECT_EQ(label1().text(), "A\u00C4V\u00DC");
    wait(600);
    // Turkish: the dotless i beside the dotted one, each with its own capital.
    game.words.loadText("tr", "", "", game.engine.console());
    openKeyboard();
    hold(8, 500);
    lift(8);
    const auto& dotless = kb().alternativeKeys().front();
    tap(dotless->x, dotless->y);
    type("i#");
    EXPECT_EQ(label1().text(), "I\u0130");
}

// A typed name is scaled as the circle scales it: ten W's drawn smaller to stay legible
// with ten players, then a short name back at its length's scale and full height.
TEST_F(KeyboardTest, ATypedNameTakesTheCirclesFittedForm) {
    struct Case {
        const char* keys;
        float xScale, yScale;
    };
    for (Case c : {Case{"wwwwwwwwww#", 0.296552f, 1.05f}, Case{"zoe#", 1.2f, 1.05f}}) {
        SCOPED_TRACE(c.keys);
        openKeyboard();
        type(c.keys);
        EXPECT_NEAR(label1().xScale, c.xScale, 1e-5);
        EXPECT_NEAR(label1().yScale, c.yScale, 1e-5);
    }
}

// Enter on nothing, or on spaces alone, would leave a blank seat and a turn title of "'S TURN".
TEST_F(KeyboardTest, ATypedNameThatLooksLikeADefaultOneStaysTyped) {
    for (const char* typed : {"player_1#", "player_7#", "ana#"}) {
        SCOPED_TRACE(typed);
        openKeyboard();
        type(typed);
        const std::string name = label1().text();
        EXPECT_TRUE(game.s0.party.pDataTyped[0]);
        tapBack();
        wait(600);
        tap(160, 100);
        wait(600);
        EXPECT_EQ(bar(), name) << "the bar shows the typed name, not the prompt";
    }
    EXPECT_EQ(label1().text(), "ANA");
}

TEST_F(KeyboardTest, EnterWithNothingTypedKeepsThePreviousName) {
    struct Case {
        const char* keys;
        const char* before;  // typed first, or nothing to keep the default name
        const char* name;
        const char* bar;
    };
    for (Case c : {Case{"#", "", "PLAYER 1", "Enter Your Name..."}, Case{"___#", "", "PLAYER 1", "Enter Your Name..."},
                   Case{"ab<<#", "", "PLAYER 1", "Enter Your Name..."}, Case{"#", "zoe#", "ZOE", "ZOE"}}) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.keys);
        if (*c.before) {
            openKeyboard();
            type(c.before);
        }
        const float scale = label1().xScale;
        openKeyboard();
        type(c.keys);
        expectClosed();
        EXPECT_EQ(label1().text(), c.name);
        EXPECT_FLOAT_EQ(label1().xScale, scale);
        EXPECT_EQ(game.s0.stit4->text(), c.name);
        EXPECT_EQ(game.s0.party.pDataName[0], c.name);
        EXPECT_EQ(bar(), c.bar);
    }
    wait(600);  // past the dispatcher's guard after Enter
    tapBack();
    wait(600);
    tap(267, 463);  // on to the table: the turn title names the kept player
    wait(1500);
    EXPECT_EQ(game.s0.stitr->text(), "ZOE'S TURN");
}

// Enter drops the keyboard at once and uncovers the edit page's own Next right under it:
// the second tap of a quick double tap on Enter must not move the edit on.
TEST_F(KeyboardTest, ADoubleTapOnEnterKeepsTheEditOnThePlayerJustNamed) {
    const auto& enter = kb().keyB.at(Keyboard::kEnter);
    openKeyboard();
    type("zoe");
    tapKey(Keyboard::kEnter);
    tap(enter->x, enter->y);  // where Enter was, on "Next" (192..308 by 400..440) now
    EXPECT_EQ(game.s0.roster.pednow, 1);
    EXPECT_EQ(game.s0.stit4->text(), "ZOE");
    EXPECT_EQ(game.ui.caption("la46"), "1/10");
    wait(600);
    tap(250, 420);  // the guard has lifted: Next moves on
    EXPECT_EQ(game.s0.roster.pednow, 2);
}

// Only Enter's own place is guarded: any other control answers at once.
TEST_F(KeyboardTest, BackRightAfterEnterGoesBack) {
    openKeyboard();
    type("zoe");
    tapKey(Keyboard::kEnter);
    wait(340);
    tapBack();
    wait(600);
    EXPECT_EQ(game.s0.overlay.mnow(), 3) << "back on the player page";
    EXPECT_EQ(game.s0.party.pDataName[0], "ZOE");
}

TEST_F(KeyboardTest, CapitalsArmedAtEnterAreStillArmedAtTheNextOpening) {
    openKeyboard();
    type("ab^#");
    openKeyboard();
    EXPECT_TRUE(kb().capon);
    EXPECT_FLOAT_EQ(kb().keyB[Keyboard::kCaps]->alpha, 0.8f);
    type("ab#");
    EXPECT_EQ(label1().text(), "AB");
    EXPECT_EQ(bar(), "Ab");
}

TEST_F(KeyboardTest, WhileOpenTheBlockerTakesEveryTouchButTheKeys) {
    openKeyboard();
    type("ab");
    const auto avatar = game.s0.circle.pn[1];
    // Back, the name bar, a picker frame, "Camera", Next on the edit page.
    for (Vec2 p : {Vec2{53, 463}, Vec2{200, 93}, Vec2{46, 287}, Vec2{70, 192}, Vec2{250, 420}}) {
        auto top = engine.touch().candidatesAt(p.x, p.y);
        ASSERT_FALSE(top.empty());
        const bool onKey = std::dynamic_pointer_cast<Key>(top.front()) != nullptr;
        EXPECT_TRUE(onKey || top.front() == game.s0.covnbm) << p.x << "," << p.y;
        if (!onKey) {
            tap(p.x, p.y);
            wait(600);
        }
    }
    EXPECT_EQ(game.s0.overlay.mnow(), 4);
    EXPECT_FALSE(consoleHas("wtouch 7"));
    EXPECT_EQ(bar(), "ab");
    EXPECT_EQ(game.s0.circle.pn[1], avatar);  // the picker was not reached
    // A roster rebuild restacks the layers: the blocker still lies right under the keys.
    game.s0.pnppupdd();
    EXPECT_EQ(engine.touch().candidatesAt(53, 463).front(), game.s0.covnbm);
    EXPECT_EQ(engine.touch().candidatesAt(160, 240).front(), game.s0.covnbm);
}

TEST_F(KeyboardTest, AKeyShowsItsPressAndALiftOffTheKeyTypesNothing) {
    openKeyboard();
    const auto clicks = [&] { return soundsOf("snd_type.mp3"); };
    const auto& q = kb().keyB[1];
    down(q->x, q->y);
    EXPECT_EQ(q->file, "keyso.png");
    move(q->x + 60, q->y);
    EXPECT_EQ(q->file, "keys.png");
    up(q->x + 60, q->y);
    EXPECT_EQ(bar(), "");
    EXPECT_FALSE(q->pressed());
    EXPECT_EQ(clicks(), 0u) << "a lift off the key is silent";
    down(q->x, q->y);
    up(q->x + 10, q->y);  // still over the key: 29 points wide
    EXPECT_EQ(bar(), "q");
    EXPECT_EQ(clicks(), 1u);
    type("^<_#");  // the special keys click too
    EXPECT_EQ(clicks(), 5u);
}

}  // namespace
}  // namespace kal
