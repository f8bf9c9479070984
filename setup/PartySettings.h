#pragma once

namespace kal {

class Game;

// Page 2: the number of players, the truth/dare percentage and the topic choices.
class PartySettings {
public:
    explicit PartySettings(Game& game) : game_(game) {}
    // Builds the page's controls into the strip.
    void build() {}
    // Rewrites the player-count label from the seated count.
    void labupdd() {}

private:
    [[maybe_unused]] Game& game_;
};

}  // namespace kal
