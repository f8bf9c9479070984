#pragma once
#include <string>

#include "game/Decks.h"

namespace kal {

class Game;

// Page 2: the number of players, the truth/dare percentage, who picks truth or dare,
// and the topic of each. The controls keep their own state; the table asks them at
// every reveal.
class PartySettings {
public:
    explicit PartySettings(Game& game) : game_(game) {}
    // Builds the page's labels, sliders, radio buttons and group frames into the strip.
    void build();
    // Rewrites the player-count label from the seated count.
    void labupdd();
    // Rewrites the two percentage labels from the dare percentage.
    void tdpnupdd();
    // "Hand Pick" is marked: the chosen player picks truth or dare at the reveal.
    bool handPick() const;
    // The marked topic of that kind, 0 to 3 in the page's order, or kOwnTopic.
    int topic(PromptKind kind) const;
    // The group's own prompts changed: an "Our Own" with none cannot be marked, and one
    // marked when its last prompt went gives way to the first topic.
    void ownChanged();
    // The setup module's switch handler: a switch's name and its new state.
    void swichc(const std::string& name, bool on);

private:
    void buildLabels();
    void buildSliders();
    void buildRadios();
    // "Our Own" of each kind and the Edit beside it, which opens the own prompts page.
    void buildOwnTopics();
    void buildFrames();
    Game& game_;
};

}  // namespace kal
