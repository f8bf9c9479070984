#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/Geometry.h"
#include "engine/text/BitmapText.h"

namespace kal {

class Game;
class Avatar;

// The seating plan: avatars on an outer circle, names on an inner one, both centred on
// the middle of the screen; player 1 at the top and on clockwise.
class PlayerCircle {
public:
    static constexpr float lc = 140, lc2 = 100;
    static constexpr float kAvatarScale = 0.28f;
    // Names stop this far from the centre: the bottle's glass reaches 52.2 points
    // (table/Table.h), and no letter may lie under it, at rest or where it stops.
    static constexpr float kNameInner = 57;
    // A name's last letters stand this tall for their charset (12 points of capital at 1):
    // a letter 2.56 mm tall on a phone, where the inner ends of 18 names are 20 points apart.
    static constexpr float kNameYScale = 1.05f;
    // The first letters stand twice as tall as the last, the name growing towards its seat.
    static constexpr float kNameRise = 1;

    explicit PlayerCircle(Game& game) : game_(game) {}

    // Fills the (empty) name and avatar layers for the current count.
    void reloadp();
    // Rebuilds from scratch: new layers in the old places, then the placement.
    void pnppupdd();
    // The avatars' touch handler: press feedback, then the tap action.
    bool touchbt1(const std::shared_ptr<Avatar>& avatar, const TouchEvent& event);

    // The horizontal scale of a name label by its length; 0 for a length with no row.
    static float nameScale(size_t length);
    // Scales a name label: by its length, and a long one or one of wide letters shorter, to
    // end where the bottle's glass cannot reach it.
    static void fitName(BitmapText& label);
    // How far a label may reach from the name circle towards the centre.
    static constexpr float nameRoom() { return lc2 - kNameInner; }
    // Seat of player i of n: bearing in degrees, clockwise from straight up.
    static float bearing(int i, int n) { return static_cast<float>(i - 1) * 360.f / static_cast<float>(n); }
    static Vec2 seat(int i, int n, float radius);
    // Ends a press under way: the avatar takes back its size and acts on nothing.
    void letGo(Avatar& avatar);
    // In delete mode every avatar a tap would take out is marked: reddened, in a red ring.
    void markForDeletion(bool on);
    static constexpr Color kDeleteTint{1, 0.62f, 0.62f, 1};

    // Index 1 to playern; index 0 is unused so the numbers read as the players'.
    std::vector<std::shared_ptr<Avatar>> pn;
    std::vector<std::shared_ptr<BitmapText>> pnt;
    // The dark round table top under the names, so gold reads on it whatever the
    // backdrop shows: out to the avatars' inner edge.
    static constexpr float kTableTopRadius = 106;
    static constexpr uint32_t kTableTopRgb = 0x1a0a1c00;  // RGBA8888, opaque
    static constexpr float kTableTopAlpha = 1;
    std::shared_ptr<Image> tableTop;
    // The red rings of delete mode, one an avatar, under the avatars.
    std::vector<std::shared_ptr<Image>> deleteMarks;

private:
    Game& game_;
    // Drawn once, at three texels a point.
    Texture tableTopTexture_;
    void placeTableTop();
};

// Inclusive point-in-rectangle test on an object's own unscaled size about its position.
bool ptin(const DisplayObject& obj, float x, float y);

}  // namespace kal
