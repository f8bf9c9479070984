#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "engine/Display.h"
#include "engine/text/BitmapText.h"
#include "support/GameFixture.h"
#include "support/LanguageAssets.h"
#include "table/Table.h"

namespace kal {
namespace {

const char* const kTurkish =
    "language.name = Türkçe\n"
    "player.default = OYUNCU {number}\n"
    "turn.title = SIRA {name}'DA\n"
    "table.next_turn = Sonraki Tur\n"
    "panel.language = Dil\n"
    "page.language = DIL\n"
    "help.title = NASIL OYNANIR\n"
    "help.spin.head = Şişeyi çevir\n";

struct LanguagePageTest : ::testing::Test {
    // Japanese asks for lettering no charset here has.
    test::LanguageAssets assets{{{"texts/tr.txt", kTurkish},
                                 {"texts/ru.txt", "language.name = Русский\n"},
                                 {"texts/ja.txt", "language.name = 日本語\npage.language = 言語\n"}}};
    test::GameFixture f{assets.dir.string()};
    kal::Setup& s0() { return f.game.s0; }
    LanguagePage& page() { return f.game.s0.languagePage; }

    void tapWidget(const std::string& name, long long settle = 400) {
        const Rect r = f.game.ui.get(name)->screenBounds();
        f.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        f.wait(settle);
    }
    std::string caption(const std::string& name) { return f.game.ui.caption(name); }
    int icon(const std::string& name) { return f.game.ui.get<ui::Button>(name)->icon(); }
    // From the title page to the table, past the setup pages.
    void reachTable() {
        f.reachPlayerPage();
        f.tapNext();
        f.wait(1000);
    }
};

// The device's languages and --lang pass over one whose lettering lacks a letter it needs:
// the device's to its next shipped language, else English, --lang to English; each with
// one line naming the language and the letters.
TEST_F(LanguagePageTest, ALanguageTheLetteringCannotDrawIsNeverChosen) {
    const std::string lacks = "its lettering lacks glyphs (page.language needs 言 of FONT1, page.language needs 語 of FONT1)";
    struct Case {
        std::vector<std::string> device;
        std::string lang;  // --lang
        std::string plays;
        std::string told;  // the console line, or none
    };
    const Case cases[] = {
        {{"ja", "tr"}, "", "tr", "the device's language ja cannot be shown here, " + lacks + "; tr plays instead"},
        {{"ja-JP"}, "", "en", "the device's language ja cannot be shown here, " + lacks + "; en plays instead"},
        {{"fr-FR", "ja", "ru"}, "", "ru", "the device's language ja cannot be shown here, " + lacks + "; ru plays instead"},
        {{"tr-TR", "ja"}, "", "tr", ""},
        {{"tr"}, "ja", "en", "ERROR: --lang \"ja\": ja cannot be shown here, " + lacks + "; playing in English"},
        {{"ja"}, "ru", "ru", ""},
    };
    for (const Case& c : cases) {
        test::GameFixture g(assets.dir.string(), false);
        g.platform.preferred = c.device;
        g.game.requestedLanguage = c.lang;
        g.game.start();
        const std::string where = c.device.front() + (c.lang.empty() ? "" : " --lang " + c.lang);
        EXPECT_EQ(g.game.words.language(), c.plays) << where;
        const auto& lines = g.engine.console().lines();
        const auto told = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("cannot be shown here") != std::string::npos;
        });
        EXPECT_EQ(told, c.told.empty() ? 0 : 1) << where;
        if (!c.told.empty()) EXPECT_TRUE(g.consoleHas(c.told)) << where;
    }
}

// A change of language renames the seats the game named, never one whose name was typed,
// even a typed name that reads like one the game gives.
TEST_F(LanguagePageTest, ASwitchRenamesTheGamesNamesButNoTypedOne) {
    PartyState& party = s0().party;
    party.pDataName[2] = "PLAYER 7";
    party.pDataTyped[2] = true;
    party.pDataName[3] = "ДИМА";
    party.pDataTyped[3] = true;
    f.game.setLanguage("tr");
    EXPECT_EQ(party.name(1), "OYUNCU 1");
    EXPECT_EQ(party.name(3), "PLAYER 7");
    EXPECT_EQ(party.name(4), "ДИМА");
    f.game.setLanguage("en");
    EXPECT_EQ(party.name(1), "PLAYER 1");
    EXPECT_EQ(party.name(3), "PLAYER 7");
}

TEST_F(LanguagePageTest, ListsEachShippedLanguageByItsOwnNameAndLooksAgainAtEachOpening) {
    f.wait(1100);
    EXPECT_EQ(caption("languageButton"), "English");
    tapWidget("languageButton");
    ASSERT_TRUE(page().isOpen());
    EXPECT_EQ(page().listed(), (std::vector<std::string>{"en", "ru", "tr"}));
    struct Case {
        const char* widget;
        const char* caption;
        int icon;
    };
    for (Case c : {Case{"lang_en", "English", 15}, Case{"lang_ru", "Русский", 0}, Case{"lang_tr", "Türkçe", 0}}) {
        EXPECT_EQ(caption(c.widget), c.caption);
        EXPECT_EQ(icon(c.widget), c.icon) << c.widget;
    }
    EXPECT_NE(f.game.dump().dump().find("\"lang_tr\""), std::string::npos);
    EXPECT_FALSE(f.game.ui.has("lang_ja"));
    EXPECT_TRUE(f.consoleHas("language ja is not offered: its lettering lacks glyphs (page.language needs 言 of FONT1, "
                             "page.language needs 語 of FONT1)"));

    // Files that arrive or go while the page is shut count at its next opening.
    tapWidget("languagePageBack");
    EXPECT_FALSE(page().isOpen());
    assets.write("texts/de.txt", "language.name = Deutsch\n");
    std::filesystem::remove(assets.dir / "texts" / "ru.txt");
    tapWidget("languageButton");
    EXPECT_EQ(page().listed(), (std::vector<std::string>{"de", "en", "tr"}));
    EXPECT_EQ(caption("lang_de"), "Deutsch");
    EXPECT_EQ(f.game.ui.get("lang_ru")->alpha, 0);
    EXPECT_FALSE(f.game.ui.isEnabled("lang_ru"));
    // Each stands where the list puts it, one under another.
    EXPECT_LT(f.game.ui.get("lang_de")->y, f.game.ui.get("lang_en")->y);
    EXPECT_LT(f.game.ui.get("lang_en")->y, f.game.ui.get("lang_tr")->y);

    // One that lands while the page is open shows as soon as the game is told, as the
    // browser tells it once a language's files have arrived.
    assets.write("texts/ru.txt", "language.name = Русский\n");
    f.game.assetsArrived();
    EXPECT_EQ(page().listed(), (std::vector<std::string>{"de", "en", "ru", "tr"}));
    EXPECT_EQ(f.game.ui.get("lang_ru")->alpha, 1);
    EXPECT_TRUE(f.game.ui.isEnabled("lang_ru"));
}

// A switch during a reveal renames the two players named under their avatars where the
// game gave their names, each plate as wide as its new name.
TEST_F(LanguagePageTest, ASwitchDuringARevealRenamesThePlayersShownThere) {
    f.game.setLanguage("tr");
    reachTable();
    f.tap(100, 200);
    f.wait(6500);
    kal::Table& b1 = f.game.b1;
    ASSERT_TRUE(b1.pped);
    ASSERT_NE(*b1.pped, b1.ppod);
    EXPECT_EQ(b1.chosenName->text(), "OYUNCU " + std::to_string(*b1.pped));
    const float turkishWidth = b1.chosenPlate->width;
    f.game.setLanguage("en");
    EXPECT_EQ(b1.chosenName->text(), "PLAYER " + std::to_string(*b1.pped));
    EXPECT_EQ(b1.spinnerName->text(), "PLAYER " + std::to_string(b1.ppod));
    EXPECT_LT(b1.chosenPlate->width, turkishWidth) << "PLAYER is shorter than OYUNCU";
    EXPECT_GE(b1.chosenPlate->width, b1.chosenName->layout().widest * b1.chosenName->xScale);
}

TEST_F(LanguagePageTest, ChoosingMidPartyChangesEveryTextAtOnceAndKeepsTheParty) {
    reachTable();
    s0().party.pDataName[1] = "ALİ";
    s0().pnppupdd();
    s0().help.fill();
    const int seated = s0().party.playern;

    f.tap(273, 461);  // "Setting"
    f.wait(600);
    tapWidget("languagePanel");
    ASSERT_TRUE(page().isOpen());
    tapWidget("lang_tr");
    EXPECT_FALSE(page().isOpen());
    EXPECT_EQ(f.game.words.language(), "tr");
    EXPECT_TRUE(f.consoleHas("language tr"));

    // Typed names stay; the default ones take the language's words.
    EXPECT_EQ(s0().party.name(1), "OYUNCU 1");
    EXPECT_EQ(s0().party.name(2), "ALİ");
    EXPECT_EQ(s0().party.name(18), "OYUNCU 18");
    EXPECT_EQ(s0().circle.pnt[1]->text(), "OYUNCU 1");
    EXPECT_EQ(s0().circle.pnt[2]->text(), "ALİ");
    EXPECT_EQ(s0().party.playern, seated);
    EXPECT_EQ(s0().stitr->text(), "SIRA OYUNCU 1'DA");
    EXPECT_EQ(caption("mb20"), "Sonraki Tur");
    EXPECT_EQ(caption("languagePanel"), "Dil");
    EXPECT_EQ(caption("languageButton"), "Türkçe");
    EXPECT_EQ(s0().help.lines.at(0)->text(), "Şişeyi çevir");
    // What Turkish lacks shows in English.
    EXPECT_EQ(caption("mb22"), "New Party");
    // The party plays on where it was: the panel still open over the table.
    EXPECT_EQ(f.engine.scenes().current(), "b1");
    EXPECT_EQ(s0().b1tp3Group->alpha, 1);

    tapWidget("languagePanel");
    tapWidget("lang_en");
    EXPECT_EQ(s0().party.name(1), "PLAYER 1");
    EXPECT_EQ(s0().party.name(2), "ALİ");
    EXPECT_EQ(s0().stitr->text(), "PLAYER 1'S TURN");
    EXPECT_EQ(caption("mb20"), "Next Turn");
    EXPECT_EQ(s0().help.lines.at(0)->text(), "Spinning the bottle");
}

// A tap on the page reaches nothing under it.
TEST_F(LanguagePageTest, ThePageTakesEveryTouchWhileOpen) {
    f.wait(1100);
    tapWidget("languageButton");
    f.tapStartParty();  // where "Start Party" lies under the page
    f.wait(600);
    EXPECT_EQ(s0().overlay.mnow(), 0);
    EXPECT_TRUE(page().isOpen());
}

}  // namespace
}  // namespace kal
