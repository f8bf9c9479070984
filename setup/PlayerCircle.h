#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/text/BitmapText.h"

namespace kal {

class Game;

// An avatar on the circle: remembers its player index and whether a press on it is
// under way.
class Avatar : public Image {
public:
    using Image::Image;
    int i = 0;
    bool active = false;
    int pressTouch = -1;  // the finger pressing it while active
};

// The seating plan: avatars on an outer circle, names on an inner one, both centred on
// the middle of the screen; player 1 at the top and on clockwise.
class PlayerCircle {
public:
    static constexpr float lc = 140, lc2 = 100;
    static constexpr float kAvatarScale = 0.28f;
    // A name label's vertical scale; its squeeze makes the first letters four times as tall.
    static constexpr float kNameYScale = 0.35f;
    // A five-letter name's length scale: wide letters still read as themselves at it.
    static constexpr float kLegibleXScale = 0.81f;
    // Longer than this at its length scale, a name is one of wide letters.
    static constexpr float kOrdinaryLength = 45;

    explicit PlayerCircle(Game& game) : game_(game) {}

    // Fills the (empty) name and avatar layers for the current count.
    void reloadp();
    // Rebuilds from scratch: new layers in the old places, then the placement.
    void pnppupdd();
    // The avatars' touch handler: press feedback, then the tap action.
    bool touchbt1(const std::shared_ptr<Avatar>& avatar, const TouchEvent& event);

    // The horizontal scale of a name label by its length; 0 for a length with no row.
    static float nameScale(size_t length);
    // Scales a name label for a circle of n players: by its length, or, for a long name of
    // wide letters, lower and as long as its neighbours allow, so its letters stay legible.
    static void fitName(BitmapText& label, int n);
    // How far a label may reach from the name circle towards the centre with n players.
    static float nameRoom(int n);
    // Seat of player i of n: bearing in degrees, clockwise from straight up.
    static float bearing(int i, int n) { return static_cast<float>(i - 1) * 360.f / static_cast<float>(n); }
    static Vec2 seat(int i, int n, float radius);
    // Ends a press under way: the avatar takes back its size and acts on nothing.
    void letGo(Avatar& avatar);

    // Index 1 to playern; index 0 is unused so the numbers read as the players'.
    std::vector<std::shared_ptr<Avatar>> pn;
    std::vector<std::shared_ptr<BitmapText>> pnt;

private:
    Game& game_;
};

// Inclusive point-in-rectangle test on an object's own unscaled size about its position.
bool ptin(const DisplayObject& obj, float x, float y);

}  // namespace kal
