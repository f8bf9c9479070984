/*
 * Writes the deck files first, then points the game at their folder and loads them; the other
 * order would load a folder without them.
 */
#include "support/DeckFolder.h"

#include "app/GameRoot.h"

namespace kal::test {

DeckFolder::DeckFolder(GameRoot& game, const std::map<std::string, std::string>& files) : DeckFolder(files) {
    game.deckFolder = dir.string();
    game.loadDecks();
}

}  // namespace kal::test
