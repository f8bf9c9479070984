#pragma once

#include <nlohmann/json_fwd.hpp>

#include "backdrops/Backdrops.h"
#include "game/Game.h"
#include "menu/Menu.h"
#include "setup/Setup.h"
#include "table/Table.h"

namespace kal {

// The whole game: owns every module and hands each the shared view of the others.
// Adding a module means a member here and its name in game/Game.h.
class GameRoot : public Game {
public:
    explicit GameRoot(Engine& engine);

    // Start-up: registers the scenes and goes to the first one.
    void start(int startSwitch = kStartSwitch);
    // The pictures the start asks for first, in that order (the themes' sheets, then the
    // charsets'): a backend that decodes ahead does these before the rest.
    static std::vector<std::string> firstPictures();
    // Every module variable a dump shows, under its own name.
    nlohmann::json state() const;
    // The whole dump: engine, display tree and state.
    nlohmann::json dump() const;
    // Reads the shipped decks in the language played and those of deckFolder; start() and
    // a change of language do it.
    void loadDecks();
    std::vector<std::string> languages() const override;
    void setLanguage(const std::string& code) override;
    // The language this run starts in: --lang, else the device's first that is shipped.
    void loadWords();
    // The browser has written more languages and fuller letters into the assets folder:
    // the captions' fonts and the charsets are read again, and the language page lists
    // the new languages (at once if it is open).
    void assetsArrived();

private:
    Setup s0_;
    Backdrop s1_;
    StillBackdrop s2_, s3_, s4_, s5_;
    Table b1_;
    Splash loading_;
    Menu menu_;
};

}  // namespace kal
