#include "app/GameRoot.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Quote.h"
#include "game/Charsets.h"
#include "game/Drawable.h"
#include "game/TextStyles.h"

namespace kal {

GameRoot::GameRoot(Engine& e)
    : Game(e, s0_, s1_, s2_, s3_, s4_, b1_, loading_, menu_), s0_(*this), s1_(*this), s2_(*this, 2), s3_(*this, 3),
      s4_(*this, 4), s5_(*this, 5), b1_(*this), loading_(*this), menu_(*this) {}

void GameRoot::start(int startSwitch) {
    // A desktop has no status bar to hide.
    ui.loadThemes();
    // The lettering first: a language is chosen only where it draws every letter.
    registerTableCharsets(text);
    loadWords();
    loadDecks();
    s0.registerScene();
    s1.registerScene("s1");
    s2.registerScene();
    s3.registerScene();
    s4.registerScene();
    s5_.registerScene();
    b1.registerScene();
    loading.registerScene();
    menu.registerScene();
    engine.scenes().change(startSwitch == 1 ? "loading" : "s0", Transition::Fade, 0);
}

void GameRoot::loadDecks() {
    // Prompts are checked against the lettering the table shows them in, so a prompt it
    // cannot draw is told before the party starts rather than turned away mid-game.
    const Charset* lettering = text.charset("FONT4");
    decks.load(engine.platform(), engine.console(), lettering ? *lettering : Charset{}, dareStyle(), deckFolder,
               words.language());
}

std::vector<std::string> GameRoot::languages() const {
    std::vector<std::string> out;
    for (const std::string& f : engine.platform().assetFiles("texts"))
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".txt") == 0) out.push_back(f.substr(0, f.size() - 4));
    return out;
}

void GameRoot::loadWords() {
    const std::vector<std::string> shipped = languages();
    std::string language = Texts::kEnglish;
    if (!requestedLanguage.empty()) {
        language = Texts::choose({requestedLanguage}, shipped);
        // Only English is the answer to what matches nothing shipped.
        if (!Texts::matches(requestedLanguage, language)) {
            std::string list;
            for (const auto& l : shipped) list += (list.empty() ? "" : ", ") + l;
            engine.console().error("--lang " + kal::quoted(requestedLanguage) + ": the game has no such language (it has " +
                                   list + "); playing in English");
        } else if (std::string why = language == Texts::kEnglish ? "" : undrawable(*this, language); !why.empty()) {
            engine.console().error("--lang " + kal::quoted(requestedLanguage) + ": " + language + " cannot be shown here, " +
                                   why + "; playing in English");
            language = Texts::kEnglish;
        }
    } else {
        // The device's languages in its order of preference: one the lettering cannot
        // draw gives way to the next, as if the device had not asked for it.
        std::map<std::string, std::string> passed;  // each language given way, and why
        for (const std::string& wanted : engine.platform().preferredLanguages()) {
            const std::string code = Texts::choose({wanted}, shipped);
            if (!Texts::matches(wanted, code) || passed.count(code)) continue;
            const std::string why = code == Texts::kEnglish ? "" : undrawable(*this, code);
            if (why.empty()) {
                language = code;
                break;
            }
            passed.emplace(code, why);
        }
        for (const auto& [code, why] : passed)
            engine.console().log("the device's language " + code + " cannot be shown here, " + why + "; " + language +
                                 " plays instead");
    }
    words.load(language, [this](const std::string& file, std::string& out) { return engine.platform().readAssetText(file, out); },
               engine.console());
}

void GameRoot::setLanguage(const std::string& code) {
    if (code == words.language()) return;
    // Which seats still wear a name the game gave, and whose number it carries: a typed
    // "PLAYER 7" stays as typed.
    PartyState& party = s0.party;
    std::vector<int> numbers(PartyState::kSlots, 0);
    for (int slot = 1; slot <= PartyState::kSlots; ++slot)
        numbers[static_cast<size_t>(slot - 1)] = party.pDataTyped[slot - 1] ? 0 : party.defaultNumber(party.name(slot));
    words.load(code, [this](const std::string& file, std::string& out) { return engine.platform().readAssetText(file, out); },
               engine.console());
    for (int slot = 1; slot <= PartyState::kSlots; ++slot)
        if (const int n = numbers[static_cast<size_t>(slot - 1)]) party.pDataName[static_cast<size_t>(slot - 1)] = party.defaultName(n);
    engine.console().log("language " + words.language());
    loadDecks();
    words.changed();
}

void GameRoot::assetsArrived() {
    engine.platform().fontsReplaced();
    // Silent: a party in the browser logs what the same party natively does.
    reloadCharsets(text);
    s0.languagePage.refresh();
}

std::vector<std::string> GameRoot::firstPictures() {
    std::vector<std::string> out = ui::builtinThemePictures();
    for (auto& p : charsetPictures()) out.push_back(std::move(p));
    return out;
}

nlohmann::json GameRoot::state() const {
    nlohmann::json st = nlohmann::json::object();
    st["language"] = words.language();
    s0.dumpInto(st);
    b1.dumpInto(st);
    return st;
}

nlohmann::json GameRoot::dump() const {
    // A dump shows every page whole, opened yet or not.
    s0.help.fill();
    s0.about.fill();
    nlohmann::json j = dumpEngine(engine);
    j["state"] = state();
    return j;
}

}  // namespace kal
