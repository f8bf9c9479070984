#pragma once

namespace kal {

class Game;

// Page 1: the theme bar that picks the backdrop under the overlay.
class ThemePage {
public:
    static constexpr long long kFadeMs = 100;

    explicit ThemePage(Game& game) : game_(game) {}
    // Builds the theme bar into the strip.
    void build();
    // Fades the backdrop to theme k's scene, "s" followed by k.
    void tchange(int k);
    // A kept party's theme: the marker goes to icon k, the backdrop changes when the
    // theme next shows.
    void restore(int k);
    // The icon whose backdrop shows under the overlay, and on the table.
    int shown() const { return shown_; }

private:
    Game& game_;
    // The icon last chosen that has a backdrop; a press on one without a backdrop
    // puts the marker back there.
    int shown_ = 1;
};

}  // namespace kal
