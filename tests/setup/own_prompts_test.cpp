#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "engine/ui/RadioButton.h"
#include "setup/Setup.h"
#include "support/AtTable.h"
#include "support/GameFixture.h"
#include "table/Table.h"

namespace kal {
namespace {

namespace fs = std::filesystem;

// The party settings page, and the own prompts page opened from it.
struct OwnPage : test::GameFixture {
    explicit OwnPage(const std::string& language = "") : GameFixture(false) {
        game.requestedLanguage = language;
        game.start();
        wait(1100);
        tapStartParty();
        wait(600);
        tapNext();
        wait(600);
    }
    OwnPrompts& own() { return game.s0.own; }
    void press(const std::string& name) {
        const Rect r = game.ui.get(name)->screenBounds();
        tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        wait(100);
    }
    bool enabled(const std::string& name) { return game.ui.isEnabled(name); }
    bool marked(const std::string& name) { return game.ui.get<ui::RadioButton>(name)->isOn(); }
    nlohmann::json state() {
        nlohmann::json s;
        game.s0.dumpInto(s);
        return s["own"];
    }
    void type(const std::string& text) { engine.textInput({TextInputEvent::Kind::Insert, text}); }
    void key(TextKey k) { engine.textInput({TextInputEvent::Kind::Key, {}, k}); }
    // Types a line and Enter, and what the page then says; what was refused stays in the
    // field to be mended, and is cleared after.
    std::string tryLine(const std::string& typed) {
        type(typed);
        key(TextKey::Enter);
        const std::string said = state()["say"];
        key(TextKey::End);
        for (size_t i = 0; i < 300; ++i) key(TextKey::Backspace);
        return said;
    }
    // Opens the page for dares, taps the field and types each line with Enter after it.
    void addDares(const std::vector<std::string>& lines) {
        if (!own().isOpen()) press("ownDareEdit");
        tap(160, 120);
        for (const auto& l : lines) {
            type(l);
            key(TextKey::Enter);
        }
    }
};

TEST(OwnPrompts, TypedDaresJoinTheDecksAndAnEmptyOwnTopicCannotBeMarked) {
    OwnPage g;
    EXPECT_FALSE(g.enabled("ownDare")) << "no own dares yet";
    g.tap(200, 420);  // "Our Own" of the dares
    EXPECT_TRUE(g.marked("rg3a"));

    g.press("ownDareEdit");
    ASSERT_TRUE(g.own().isOpen());
    EXPECT_EQ(g.state()["shown"], "dare");
    g.tap(160, 120);  // the field: the device's keyboard opens over it
    EXPECT_TRUE(g.platform.typingOn);
    EXPECT_FLOAT_EQ(g.platform.typingField.top, OwnPrompts::kFieldTop);
    g.type("Do ten push-ups");
    EXPECT_EQ(g.state()["field"], "Do ten push-ups");
    g.key(TextKey::Enter);
    g.type("Sing \u201clike a star\u201d {30s}");
    g.key(TextKey::Enter);
    EXPECT_EQ(g.state()["field"], "");
    EXPECT_TRUE(g.platform.typingOn) << "the keyboard stays up for the next one";
    EXPECT_EQ(g.own().lines(PromptKind::Dare), (std::vector<std::string>{"Do ten push-ups", "Sing ''like a star'' {30s}"}));

    // The decks draw them as any deck, with their tags read.
    Decks& decks = g.game.decks;
    const int deck = decks.index(PromptKind::Dare, kOwnTopic);
    EXPECT_EQ(decks.info(deck).topic, std::string(kOwnTopicName));
    ASSERT_EQ(decks.prompts(deck).size(), 2u);
    EXPECT_EQ(decks.prompts(deck)[1].seconds, 30);
    EXPECT_EQ(decks.prompts(deck)[1].text, "Sing ''like a star''");

    g.press("ownDone");
    EXPECT_FALSE(g.own().isOpen());
    EXPECT_FALSE(g.platform.typingOn) << "the keyboard closes with the page";
    EXPECT_TRUE(g.enabled("ownDare"));
    EXPECT_FALSE(g.enabled("ownTruth"));
    g.wait(700);
    g.tap(200, 420);
    EXPECT_TRUE(g.marked("ownDare"));
    EXPECT_EQ(g.game.s0.settings.topic(PromptKind::Dare), kOwnTopic);

    // Deleting the last one while it is marked gives the mark back to the first topic.
    g.press("ownDareEdit");
    for (int i = 0; i < 2; ++i) {
        g.tap(100, OwnPrompts::kRowTop + OwnPrompts::kRowPitch / 2);  // the first row
        EXPECT_EQ(g.game.ui.caption("ownAdd"), "Save");
        g.press("ownDelete");
    }
    EXPECT_TRUE(g.own().lines(PromptKind::Dare).empty());
    EXPECT_FALSE(g.enabled("ownDare"));
    EXPECT_TRUE(g.marked("rg3a"));
    EXPECT_EQ(g.game.s0.settings.topic(PromptKind::Dare), 0);
}

TEST(OwnPrompts, APromptTheRevealCannotShowIsRefusedSayingWhy) {
    OwnPage g;
    g.addDares({"Hop on one leg"});
    struct Case {
        std::string typed;
        const char* why;  // in what the page says
    };
    const Case cases[] = {
        {std::string(60, 'W') + " " + std::string(60, 'W'), "too wide for one line"},
        {"Tell the group about the longest journey you ever made, the people you met on the way, the food you "
         "tried and what you would never do again, and then say which part you would repeat tomorrow",
         "lines, and the card has room for 5"},
        {"Draw a \u263A on your hand", "cannot draw"},
        {"Wait a bit {90 s}", "\"{90 s}\" is no tag; the tags are {other}, {spinner}, {30s}, {min 4}"},
        {"HOP ON ONE LEG", "The same prompt is there already"},
        {"   ", "Type a dare first"},
        {"# a note", "A line starting with # is a note"},
        {"Choose a | side", "which would break the line"},
    };
    for (const Case& c : cases) {
        const std::string said = g.tryLine(c.typed);
        EXPECT_NE(said.find(c.why), std::string::npos) << c.typed << " -> " << said;
        EXPECT_EQ(g.own().lines(PromptKind::Dare).size(), 1u) << c.typed;
    }
    // A prompt at the edge of the reveal's room is taken.
    g.type("Tell the group about the longest journey you ever made, and the people you met on the way");
    g.key(TextKey::Enter);
    EXPECT_EQ(g.own().lines(PromptKind::Dare).size(), 2u) << g.state()["say"];
    // The field holds no more than a deck line may.
    g.type(std::string(600, 'a'));
    EXPECT_EQ(g.state()["field"].get<std::string>().size(), kMaxPromptBytes);
}

// The page and its reasons in the party's language; the console keeps English for whoever
// reads it beside a deck file.
TEST(OwnPrompts, APartyInTurkishIsToldWhyInTurkish) {
    OwnPage g("tr");
    EXPECT_EQ(g.game.ui.caption("ownTruth"), "Özel");
    EXPECT_EQ(g.game.ui.caption("ownDareEdit"), "Düzenle");
    g.addDares({"Tek ayak üstünde zıpla"});
    EXPECT_EQ(g.game.ui.caption("ownDares"), "Cesaretler (1)");
    EXPECT_EQ(g.game.ui.caption("ownAdd"), "Ekle");
    EXPECT_EQ(g.state()["say"], "Eklendi. Toplam: 1");
    struct Case {
        std::string typed;
        std::string said;
    };
    const Case cases[] = {
        {std::string(60, 'W') + " " + std::string(60, 'W'), "Bir kelime tek satıra sığmıyor"},
        {"Grubumuza bugüne kadar yaptığın en uzun yolculuğu, yolda tanıştığın insanları, denediğin yemekleri, bir "
         "daha asla yapmayacağın şeyi anlat ve sonra yarın hangi kısmını tekrar yaşamak istediğini söyle",
         "7 satır tutuyor, kartta 5 satırlık yer var"},
        {"Eline bir \u263A çiz", "Oyunun harflerinde \"\u263A\" yok"},
        {"Biraz bekle {90 s}", "\"{90 s}\" bir etiket değil; etiketler: {other}, {spinner}, {30s}, {min 4}"},
        {"Biraz bekle {900s}", "Süre etiketi 1 ile 600 saniye arasıdır"},
        {"Halka ol {min 30}", "Kişi etiketi 2 ile 18 oyuncu ister"},
        {"{30s} bekle", "Etiket satırın sonuna yazılır"},
        {"Bekle {30s} {20s}", "Aynı türden iki etiket var"},
        {"Bekle {30s", "Bir etiketin parantezi kapanmamış"},
        {"TEK AYAK ÜSTÜNDE ZIPLA", "Bu zaten listede var"},
        {"   ", "Önce bir görev yaz"},
        {"# bir not", "# ile başlayan satır bir nottur"},
        {"Bir | taraf seç", "İçindeki \"|\" satırı orada böler"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.tryLine(c.typed), c.said) << c.typed;
        EXPECT_EQ(g.own().lines(PromptKind::Dare).size(), 1u) << c.typed;
    }
    EXPECT_TRUE(g.consoleHas("own prompts: the same prompt is there already"));

    // A switch of language while the page shows relabels it at once.
    g.game.setLanguage("en");
    EXPECT_EQ(g.game.ui.caption("ownDares"), "Dares (1)");
    EXPECT_EQ(g.game.ui.caption("ownDone"), "Done");
    EXPECT_EQ(g.game.ui.caption("ownDare"), "Our Own");
}

TEST(OwnPrompts, EditingARowSavesItInPlace) {
    OwnPage g;
    g.addDares({"One", "Two", "Three"});
    g.key(TextKey::Escape);
    EXPECT_FALSE(g.platform.typingOn);
    g.tap(100, OwnPrompts::kRowTop + OwnPrompts::kRowPitch * 1.5f);  // "Two"
    EXPECT_EQ(g.state()["selected"], 1);
    EXPECT_EQ(g.state()["field"], "Two");
    g.tap(160, 120);
    g.key(TextKey::End);
    g.type(" more");
    g.press("ownAdd");
    EXPECT_EQ(g.own().lines(PromptKind::Dare), (std::vector<std::string>{"One", "Two more", "Three"}));
    EXPECT_TRUE(g.state()["selected"].is_null());
    // A second tap on the chosen row lets it go.
    g.tap(100, OwnPrompts::kRowTop + OwnPrompts::kRowPitch / 2);
    g.tap(100, OwnPrompts::kRowTop + OwnPrompts::kRowPitch / 2);
    EXPECT_TRUE(g.state()["selected"].is_null());
    EXPECT_EQ(g.game.ui.caption("ownAdd"), "Add");
}

TEST(OwnPrompts, AnOwnDareComesUpAtTheTable) {
    test::AtTable t;
    // Typed with an accent on an English keyboard, it is still shown all in capitals.
    t.game.s0.own.add(PromptKind::Dare, "Do a cartwheel, olé");
    t.game.ui.mark(*t.game.ui.get<ui::RadioButton>("ownDare"));
    t.game.s0.party.tdpn = 100;  // dares only
    t.tap(100, 300);
    t.wait(6000);
    ASSERT_TRUE(t.nextTurnEnabled());
    EXPECT_EQ(t.b1().promptText, "Do a cartwheel, olé");
    EXPECT_EQ(t.b1().mtb1->text(), "DO A CARTWHEEL, OLÉ");
    EXPECT_EQ(t.b1().promptTopic, std::string(kOwnTopicName));
}

// A finger already on "Confirm" when another opens the page from the reopened party
// settings takes the party back to the table as it lifts: the page goes with the pages.
TEST(OwnPrompts, ConfirmLandingWhileThePageOpensTakesThePageAlong) {
    test::AtTable t;
    auto centreOf = [&](const char* name) {
        const Rect r = t.game.ui.get(name)->screenBounds();
        return Vec2{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    t.tap(273, 461);  // "Setting"
    t.wait(700);
    const Vec2 party = centreOf("mb24");  // "Party Setting"
    t.tap(party.x, party.y);
    t.wait(1200);
    ASSERT_EQ(t.game.s0.setbGroup->alpha, 1);
    t.engine.touchEvent(TouchPhase::Began, 1, 240, 463);  // on "Confirm"
    const Vec2 edit = centreOf("ownTruthEdit");
    t.tap(edit.x, edit.y);
    ASSERT_TRUE(t.game.s0.own.isOpen());
    t.engine.touchEvent(TouchPhase::Ended, 1, 240, 463);
    t.wait(1500);
    EXPECT_EQ(t.engine.scenes().current(), "b1");
    EXPECT_FALSE(t.game.s0.own.isOpen());
    EXPECT_EQ(t.game.s0.shudGroup->alpha, 0);
}

struct OwnFiles : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("kalovra-own-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    OwnFiles() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~OwnFiles() override { fs::remove_all(dir); }
    std::string read(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(OwnFiles, ExportedIntoADroppedFolderAndImportedBack) {
    OwnPage g;
    g.addDares({"Do ten push-ups", "Dance with {other} {min 3}"});
    g.press("ownExport");
    EXPECT_NE(g.state()["say"].get<std::string>().find("Drop a folder"), std::string::npos) << "no prefs folder here";
    g.engine.dropFile(dir.string());  // a folder dropped on the page: exported there at once
    const fs::path file = dir / "our-own-dares.txt";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(read(file).substr(read(file).find('\n') + 1), "Do ten push-ups\nDance with {other} {min 3}\n");
    EXPECT_TRUE(g.consoleHas("own prompts: 2 dares exported to \"" + file.string() + "\""));
    // Never over a file already there.
    g.press("ownExport");
    EXPECT_TRUE(fs::exists(dir / "our-own-dares-2.txt"));

    // A deck file as a phone saves it: a byte order mark, CR LF, a bad line, a repeat.
    const fs::path deck = dir / "truth-funny.txt";
    std::ofstream(deck, std::ios::binary) << "\xEF\xBB\xBFWhat makes you laugh?\r\n# a note\r\nWhat is {nope}?\r\n"
                                             "what makes you laugh?\r\nWho snores loudest? {min 3}\r\n";
    g.engine.dropFile(deck.string());
    EXPECT_EQ(g.own().lines(PromptKind::Truth), (std::vector<std::string>{"What makes you laugh?", "Who snores loudest? {min 3}"}));
    EXPECT_EQ(g.state()["shown"], "truth") << "the file's name says truths";
    EXPECT_EQ(g.state()["say"], "Imported: 2. Left out: 2");
    const auto& errors = g.engine.console().errors();
    ASSERT_GE(errors.size(), 2u);
    EXPECT_NE(errors[errors.size() - 2].find("truth-funny.txt:3: it has the unknown tag"), std::string::npos) << errors[errors.size() - 2];
    EXPECT_NE(errors.back().find(":4: the same prompt"), std::string::npos) << errors.back();

    // What is not a deck file is told and changes nothing.
    g.engine.dropFile((dir / "missing.txt").string());
    EXPECT_EQ(g.state()["say"], "Can't read that file");
    EXPECT_EQ(g.own().lines(PromptKind::Truth).size(), 2u);
}

TEST_F(OwnFiles, ABrowserDownloadsTheExportAndPicksTheImport) {
    OwnPage g;
    g.platform.picker = true;  // as the browser's page offers
    g.addDares({"Hum a tune"});
    g.press("ownExport");
    ASSERT_EQ(g.platform.downloads.size(), 1u);
    EXPECT_EQ(g.platform.downloads[0].first, "our-own-dares.txt");
    EXPECT_NE(g.platform.downloads[0].second.find("\nHum a tune\n"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir)) << "nothing written";
    g.press("ownImport");
    EXPECT_EQ(g.platform.picks.size(), 1u);
}

}  // namespace
}  // namespace kal
