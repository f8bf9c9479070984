#pragma once
#include <memory>
#include <optional>

#include "backdrops/AnimatedBackdrop.h"
#include "engine/DisplayFwd.h"
#include "engine/Handle.h"
#include "engine/text/BitmapText.h"
#include "game/InfoPage.h"

namespace kal {

class Game;

// The splash "loading", shown only when the start-up switch asks for the menu path.
class Splash {
public:
    static constexpr long long kShowMs = 3400, kZoomMs = 800;

    explicit Splash(Game& game) : game_(game) {}
    void registerScene();

    std::shared_ptr<Image> picture;

private:
    Game& game_;
    TimerId timer_;
};

// The main menu "menu": its own copy of the animated backdrop, the title and two buttons.
class Menu {
public:
    static constexpr long long kDoublePressMs = 50, kSpinFadeMs = 10;
    // About's Back lies over "More Games": a press on it that begins this soon after the
    // page closed is the second tap of a double tap on Back, not a wish to reopen it.
    static constexpr long long kReopenAfterMs = 400;

    explicit Menu(Game& game) : game_(game), piece(game), about(game) {}
    void registerScene();
    // The buttons' dispatcher: 1 "Let's Spin!!!", 3 "More Games".
    void dispatch(int number);
    // Closed for 50 ms after each call, so a double press acts once.
    bool pressOpen = true;

private:
    void build(Group& view);
    Game& game_;
    std::optional<long long> aboutClosedAt_;
    long long moreGamesPressAt_ = 0;

public:
    AnimatedBackdrop piece;
    std::shared_ptr<BitmapText> title;
    // "More Games": the page about the game, on the stage over the menu and its cover,
    // made when first opened.
    InfoPage about;
};

}  // namespace kal
