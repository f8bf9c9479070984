#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/RadioButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "setup/Setup.h"
#include "support/GameFixture.h"
#include "support/LanguageAssets.h"

namespace kal {
namespace {

namespace fs = std::filesystem;

// A game started on a settings folder of its own, as a later start of the same device.
struct Device : test::GameFixture {
    explicit Device(const fs::path& prefs) : GameFixture(false) {
        game.prefsFolder = prefs.string();
        game.start();
    }
    // With the assets of another folder, and a --lang.
    Device(const fs::path& prefs, const std::string& assets, const std::string& lang = "") : GameFixture(assets, false) {
        game.prefsFolder = prefs.string();
        game.requestedLanguage = lang;
        game.start();
    }
    Setup& s0() { return game.s0; }
    PartyMemory& memory() { return game.s0.memory; }
    bool on(const char* radio) { return game.ui.get<ui::RadioButton>(radio)->isOn(); }
    // The party as a player would tell it apart: names, faces or photo sizes, and the settings.
    std::string party() {
        std::string out;
        for (int i = 0; i < PartyState::kSlots; ++i) {
            const std::string& image = s0().party.pDataImage[i];
            const PixelImage* photo = s0().roster.photoPixels(image);
            out += s0().party.pDataName[i] + "/" +
                   (photo ? "photo" + std::to_string(photo->width) : image) + ";";
        }
        return out + std::to_string(s0().party.playern) + "," + std::to_string(s0().party.tdpn) + "," +
               (on("rg1b") ? "pick" : "random") + "," + (engine.soundOn() ? "sound" : "quiet");
    }
    // What a group does to its party: a name, a photo, the count, Hand Pick, no sound.
    void changeParty(const std::string& name, int photoSize) {
        s0().party.pDataName[0] = name;
        PixelImage photo{photoSize, photoSize, std::vector<uint32_t>(static_cast<size_t>(photoSize * photoSize), 0x336699ff)};
        s0().party.pDataImage[1] = s0().roster.adoptPhoto(std::move(photo));
        s0().party.playern = 14;
        s0().party.tdpn = 70;
        game.ui.mark(*game.ui.get<ui::RadioButton>("rg1b"));
        engine.setSoundOn(false);
        wait(PartyMemory::kSettleMs + 100);
    }
};

struct PartyMemoryTest : ::testing::Test {
    fs::path prefs = fs::temp_directory_path() / ("kalovra-prefs-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    PartyMemoryTest() { fs::remove_all(prefs); }
    ~PartyMemoryTest() override { fs::remove_all(prefs); }
    std::vector<std::string> files() {
        std::vector<std::string> out;
        if (fs::exists(prefs))
            for (auto& e : fs::directory_iterator(prefs)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static constexpr const char* kTurkish = "language.name = Türkçe\nplayer.default = OYUNCU {number}\n";
    // A party remembered in Turkish with one name typed, as an earlier start left it.
    void keepTurkishParty(const test::LanguageAssets& assets) {
        Device run(prefs, assets.dir.string());
        run.memory().setRemembered(true);
        run.s0().party.pDataName[1] = "ALİ";
        run.game.setLanguage("tr");
        run.wait(PartyMemory::kSettleMs + 100);
    }
    void writeFile(const std::string& name, const std::string& text) {
        fs::create_directories(prefs);
        std::ofstream(prefs / name, std::ios::binary) << text;
    }
};

// Typing a seat's own default name changes nothing a player sees but is kept all the same.
TEST_F(PartyMemoryTest, ANameTypedLikeADefaultOneComesBackTyped) {
    {
        Device run(prefs);
        run.memory().setRemembered(true);
        run.wait(PartyMemory::kSettleMs + 100);
        run.s0().party.pDataTyped[6] = true;
        run.wait(PartyMemory::kSettleMs + 100);
    }
    Device next(prefs);
    EXPECT_EQ(next.s0().party.pDataName[6], "PLAYER 7");
    EXPECT_TRUE(next.s0().party.pDataTyped[6]);
    EXPECT_FALSE(next.s0().party.pDataTyped[5]);
}

TEST_F(PartyMemoryTest, WritesNothingUntilTheGroupAsks) {
    {
        Device run(prefs);
        run.reachPlayerPage();
        run.changeParty("ALEX", 256);
        EXPECT_FALSE(run.memory().remembered());
    }
    EXPECT_FALSE(fs::exists(prefs));
    Device headless(fs::path{});  // a replayed script keeps nothing, whatever it does
    headless.memory().setRemembered(true);
    EXPECT_FALSE(headless.memory().remembered());
}

TEST_F(PartyMemoryTest, TheRememberedPartyComesBackAtTheNextStart) {
    std::string before;
    {
        Device run(prefs);
        run.reachPlayerPage();
        run.tap(160, 426);  // the player page's "Remember" switch
        run.wait(600);
        EXPECT_TRUE(run.memory().remembered());
        EXPECT_TRUE(run.game.ui.get<ui::Switch>("rememberSwitch")->isOn());
        run.changeParty("ALEX", 256);
        before = run.party();
    }
    EXPECT_EQ(files().size(), 2u);  // the party and one photo
    Device next(prefs);
    EXPECT_TRUE(next.memory().remembered());
    EXPECT_EQ(next.party(), before);
    EXPECT_EQ(next.game.ui.get<ui::Slider>("playernslider")->value(), 14);
    EXPECT_EQ(next.game.ui.get<ui::Slider>("tdpslider")->value(), 70);
    EXPECT_FALSE(next.game.ui.get<ui::Switch>("SWITCHs")->isOn());
    nlohmann::json state;
    next.s0().dumpInto(state);
    EXPECT_EQ(state["remembered"], true);
    EXPECT_EQ(state["prefsPath"], prefs.string());
    // It opens on the title page as ever, the circle showing the kept names once the party starts.
    next.wait(1100);
    next.tapStartParty();
    next.wait(600);
    EXPECT_EQ(next.s0().circle.pn.size(), 15u);
}

// The program ends in the middle of keeping a change, at each step in turn: the next
// start finds the old party or the new one, whole.
TEST_F(PartyMemoryTest, AStopMidWriteLeavesTheOldPartyOrTheNewOneNeverAMix) {
    for (int stopAt = 0;; ++stopAt) {
        fs::remove_all(prefs);
        std::string old, changed;
        int steps = 0;
        {
            Device run(prefs);
            run.memory().setRemembered(true);
            run.changeParty("OLD", 256);
            old = run.party();
            run.memory().store().allowStep = [&](const std::string&) { return steps++ < stopAt; };
            run.changeParty("NEW", 128);
            changed = run.party();
        }
        Device next(prefs);
        const std::string found = next.party();
        EXPECT_TRUE(found == old || found == changed) << "stopped at step " << stopAt;
        EXPECT_TRUE(next.memory().remembered());
        if (steps <= stopAt) {  // nothing was stopped: the whole change was kept
            EXPECT_EQ(found, changed);
            break;
        }
    }
}

TEST_F(PartyMemoryTest, ABrokenOrNewerFileIsKeptAsideAndTheGameStartsFromTheDefaults) {
    std::string good;
    {
        Device run(prefs);
        run.memory().setRemembered(true);
        run.wait(100);
        std::ifstream in(prefs / PartyMemory::kFile);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"not json", "is not a party file"},
        {edited("\"version\": " + std::to_string(PartyMemory::kVersion),
                "\"version\": " + std::to_string(PartyMemory::kVersion + 1)),
         "a newer version of the game wrote it"},
        {edited("\"seated\": 10", "\"seated\": 40"), "a setting is missing or out of range"},
        {edited("\"PLAYER 1\"", "\"\\u001b[2J\""), "player 1 has no name the game can show"},
        {edited("\"PLAYER 2\"", "\"ELEVEN CHARS\""), "player 2 has no name the game can show"},
    };
    for (const auto& [text, why] : cases) {
        fs::remove_all(prefs);
        writeFile(PartyMemory::kFile, text);
        Device next(prefs);
        EXPECT_FALSE(next.memory().remembered()) << why;
        EXPECT_EQ(next.s0().party.pDataName[0], "PLAYER 1") << why;
        EXPECT_EQ(files(), (std::vector<std::string>{"party.json.bad"})) << why;
        const auto& errors = next.engine.console().errors();
        ASSERT_EQ(errors.size(), 1u) << why;
        EXPECT_NE(errors[0].find(why), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("kept aside as \"party.json.bad\""), std::string::npos) << errors[0];
    }
}

TEST_F(PartyMemoryTest, AMissingPhotoGivesAFaceAndTheRestOfThePartyComesBack) {
    {
        Device run(prefs);
        run.memory().setRemembered(true);
        run.changeParty("ALEX", 256);
    }
    for (const auto& f : files())
        if (f.rfind("avatar-", 0) == 0) fs::remove(prefs / f);
    Device next(prefs);
    EXPECT_TRUE(next.memory().remembered());
    EXPECT_EQ(next.s0().party.pDataName[0], "ALEX");
    EXPECT_EQ(next.s0().party.pDataImage[1].rfind("hm", 0), 0u);
    EXPECT_EQ(next.engine.console().errors().size(), 1u);
}

TEST_F(PartyMemoryTest, ForgetDeletesEveryTraceAndSwitchingOffDeletesTheFiles) {
    {
        Device run(prefs);
        run.memory().setRemembered(true);
        run.changeParty("ALEX", 256);
        writeFile("party.json.bad", "an old broken one");
        ASSERT_EQ(files().size(), 3u);
        // On the title page: "Forget this party", then its confirmation.
        run.wait(1100);
        EXPECT_EQ(run.game.ui.get("forgetParty")->alpha, 1);
        run.tap(160, 360);
        run.wait(300);
        EXPECT_EQ(run.memory().confirmGroup->alpha, 1);
        run.tap(160, 240);  // beside the two buttons: nothing
        run.wait(300);
        EXPECT_EQ(files().size(), 3u);
        run.tap(94, 296);  // "Forget"
        run.wait(300);
        EXPECT_TRUE(files().empty());
        EXPECT_FALSE(run.memory().remembered());
        EXPECT_EQ(run.memory().confirmGroup->alpha, 0);
        EXPECT_EQ(run.game.ui.get("forgetParty")->alpha, 0);
        EXPECT_EQ(run.s0().party.pDataName[0], "PLAYER 1");
        EXPECT_EQ(run.s0().party.playern, 10);
        EXPECT_TRUE(run.engine.soundOn());
        EXPECT_TRUE(run.on("rg1a"));
        // Nothing more is written after it.
        run.s0().party.pDataName[0] = "ANA";
        run.wait(1000);
        EXPECT_TRUE(files().empty());
    }
    Device run(prefs);
    run.memory().setRemembered(true);
    run.changeParty("ANA", 256);
    run.memory().setRemembered(false);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(run.s0().party.pDataName[0], "ANA");  // the party in play stays
}

// The party comes back in the language it was kept in, its default names still default
// ones, and a --lang of the next run has the last word.
TEST_F(PartyMemoryTest, TheLanguageComesBackWithTheParty) {
    test::LanguageAssets assets{{{"texts/tr.txt", kTurkish}}};
    keepTurkishParty(assets);
    Device next(prefs, assets.dir.string());
    EXPECT_EQ(next.game.words.language(), "tr");
    EXPECT_EQ(next.s0().party.name(1), "OYUNCU 1");
    EXPECT_EQ(next.s0().party.name(2), "ALİ");
    next.game.setLanguage("en");
    EXPECT_EQ(next.s0().party.name(1), "PLAYER 1");
    Device asked(prefs, assets.dir.string(), "en");
    EXPECT_EQ(asked.game.words.language(), "en");
    EXPECT_EQ(asked.s0().party.name(1), "PLAYER 1");
    EXPECT_EQ(asked.s0().party.name(2), "ALİ");
}

// A party kept in a language this copy of the game cannot draw comes back whole, in the
// language the start chose, with one line saying why.
TEST_F(PartyMemoryTest, AKeptLanguageTheLetteringCannotDrawStaysUnplayed) {
    test::LanguageAssets assets{{{"texts/tr.txt", kTurkish}}};
    keepTurkishParty(assets);
    assets.write("texts/tr.txt", std::string(kTurkish) + "page.language = 言語\n");
    Device next(prefs, assets.dir.string());
    EXPECT_EQ(next.game.words.language(), "en");
    EXPECT_EQ(next.s0().party.name(1), "PLAYER 1");
    EXPECT_EQ(next.s0().party.name(2), "ALİ");
    const auto& lines = next.engine.console().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("its language tr cannot be shown here") != std::string::npos; }),
              1);
}

// Three own dares come back with the party, and a party kept before own prompts existed
// still comes back, with none.
TEST_F(PartyMemoryTest, OwnPromptsComeBackAndAnOlderFileStillReads) {
    const std::vector<std::string> dares = {"Do ten push-ups", "Sing a song {30s}", "Dance with {other}"};
    {
        Device run(prefs);
        run.memory().setRemembered(true);
        for (const auto& d : dares) EXPECT_EQ(run.s0().own.add(PromptKind::Dare, d), "");
        run.game.ui.mark(*run.game.ui.get<ui::RadioButton>("ownDare"));
        run.wait(PartyMemory::kSettleMs + 100);
    }
    std::string kept;
    {
        Device next(prefs);
        EXPECT_TRUE(next.memory().remembered());
        EXPECT_EQ(next.s0().own.lines(PromptKind::Dare), dares);
        EXPECT_TRUE(next.on("ownDare"));
        EXPECT_EQ(next.game.decks.prompts(next.game.decks.index(PromptKind::Dare, kOwnTopic)).size(), 3u);
        EXPECT_EQ(next.engine.console().errors(), std::vector<std::string>{});
        std::ifstream in(prefs / PartyMemory::kFile);
        kept.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto file = nlohmann::json::parse(kept);
    EXPECT_EQ(file["version"], 2);

    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        std::vector<std::string> back;
        bool ownMarked;
        size_t errors;
    };
    const Case cases[] = {
        {"a file of version 1",
         [](nlohmann::json& j) {
             j["version"] = 1;
             j.erase("ownTruths");
             j.erase("ownDares");
             j["dareTopic"] = 0;
         },
         {}, false, 0},
        {"an own dare the game cannot show", [](nlohmann::json& j) { j["ownDares"][1] = "Wait {forever}"; },
         {"Do ten push-ups", "Dance with {other}"}, true, 1},
        {"no own dare left to mark", [](nlohmann::json& j) { j["ownDares"] = nlohmann::json::array(); }, {}, false, 0},
    };
    for (const Case& c : cases) {
        nlohmann::json j = file;
        c.edit(j);
        fs::remove_all(prefs);
        writeFile(PartyMemory::kFile, j.dump());
        Device again(prefs);
        EXPECT_TRUE(again.memory().remembered()) << c.what;
        EXPECT_EQ(again.s0().own.lines(PromptKind::Dare), c.back) << c.what;
        EXPECT_EQ(again.on("ownDare"), c.ownMarked) << c.what;
        EXPECT_EQ(again.on("rg3a"), !c.ownMarked) << c.what;
        EXPECT_EQ(again.engine.console().errors().size(), c.errors) << c.what;
    }
    // What is not a list of texts is a broken file, kept aside.
    nlohmann::json j = file;
    j["ownDares"] = {1, 2};
    fs::remove_all(prefs);
    writeFile(PartyMemory::kFile, j.dump());
    Device broken(prefs);
    EXPECT_FALSE(broken.memory().remembered());
    EXPECT_EQ(files(), (std::vector<std::string>{"party.json.bad"}));

    // Forgetting the party forgets its own prompts.
    fs::remove_all(prefs);
    writeFile(PartyMemory::kFile, file.dump());
    Device last(prefs);
    ASSERT_EQ(last.s0().own.lines(PromptKind::Dare).size(), 3u);
    last.memory().forget();
    EXPECT_TRUE(last.s0().own.lines(PromptKind::Dare).empty());
    EXPECT_TRUE(last.on("rg3a"));
    EXPECT_EQ(files(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kal
