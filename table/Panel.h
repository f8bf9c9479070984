#pragma once

namespace kal {

class Game;

// The in-game settings panel over the table: a new party, or one of the setup pages
// reopened without losing the party.
class Panel {
public:
    explicit Panel(Game& game) : game_(game) {}
    // Built with the overlay: the veil first, the anchor labels and their frame after
    // the table's own bars.
    void buildVeil() {}
    void buildFrame() {}
    // Dispatcher commands 19 ("Setting"), 22 ("New Party"), 23 to 25 (a setup page)
    // and 28 ("Back").
    void open() {}
    void newParty() {}
    void openPage(int /*page*/) {}
    void close() {}

private:
    [[maybe_unused]] Game& game_;
};

}  // namespace kal
