#pragma once

#include "engine/Engine.h"
#include "engine/text/TextFacility.h"
#include "engine/ui/Toolkit.h"
#include "game/Decks.h"
#include "game/Texts.h"

namespace kal {

class Setup;
class Backdrop;
class StillBackdrop;
class Table;
class Splash;
class Menu;

// The value shipped in the entry point: 1 opens through the splash and main menu,
// anything else goes straight to the setup overlay.
constexpr int kStartSwitch = 2;

// What every module sees of the game: the engine, the text and widget facilities and
// the other modules, under their own names. The modules themselves are owned by the
// composition in app/ (GameRoot), so this folder never depends on them; a module that
// reaches another includes that module's header.
class Game {
public:
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine;
    // The platform's text and widget facilities, reachable from every module.
    TextFacility text;
    ui::Toolkit ui;
    // The truths and dares, and a folder of a group's own that replace them (--decks).
    Decks decks;
    std::string deckFolder;
    // Where "Remember this party" keeps the party; empty: nothing is ever kept (headless
    // runs without --prefs).
    std::string prefsFolder;
    // The words of the party's language, and the language a run asks for (--lang; empty:
    // the device's own choice).
    Texts words;
    std::string requestedLanguage;
    // The languages shipped now: each texts/CODE.txt the assets folder holds (in the
    // browser more arrive after the first frame).
    virtual std::vector<std::string> languages() const = 0;
    // Plays on in that language from now on: every text at once and the next prompt's
    // deck; typed names stay, default names take the language's words.
    virtual void setLanguage(const std::string& code) = 0;

    Setup& s0;
    Backdrop& s1;
    StillBackdrop &s2, &s3, &s4;
    Table& b1;
    Splash& loading;
    Menu& menu;

    // The centre of the screen, where the table's bottle turns.
    static constexpr float ax = Engine::kWidth / 2.f, ay = Engine::kHeight / 2.f;

protected:
    // The modules need not be built yet: they are only bound here, and built after.
    Game(Engine& e, Setup& setup, Backdrop& backdrop, StillBackdrop& still2, StillBackdrop& still3,
         StillBackdrop& still4, Table& table, Splash& splash, Menu& mainMenu)
        : engine(e), text(e), ui(e), s0(setup), s1(backdrop), s2(still2), s3(still3), s4(still4), b1(table),
          loading(splash), menu(mainMenu) {}
    virtual ~Game() = default;
};

}  // namespace kal
