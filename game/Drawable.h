#pragma once
#include <string>

namespace kal {

class Game;

// What of a language's texts and decks the lettering cannot draw, as "page.party needs Ж
// of FONT1"; empty when it draws them all. `fileText` is the language's texts file.
std::string missingGlyphs(Game& game, const std::string& code, const std::string& fileText);

// Why the game cannot play in a shipped language (its texts unreadable, or letters its
// lettering lacks), or "" when it can.
std::string undrawable(Game& game, const std::string& code);

}  // namespace kal
