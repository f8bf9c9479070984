#pragma once
#include <string>

namespace kal {

class Game;

// Page 2: the number of players, the truth/dare percentage and the topic choices.
// Only the player count reaches the game; the other controls keep their own state.
class PartySettings {
public:
    explicit PartySettings(Game& game) : game_(game) {}
    // Builds the page's labels, sliders, radio buttons and group frames into the strip,
    // and the party-wide Male/Female choice of the player edit page.
    void build();
    // Rewrites the player-count label from the seated count.
    void labupdd();
    // Rewrites the two percentage labels from the dare percentage.
    void tdpnupdd();
    // The setup module's switch handler: a switch's name and its new state.
    void swichc(const std::string& name, bool on);

private:
    void buildLabels();
    void buildSliders();
    void buildRadios();
    void buildFrames();
    Game& game_;
};

}  // namespace kal
