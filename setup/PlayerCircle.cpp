/*
 * Seats the players in a ring of avatars with their names on a smaller ring inside it, and turns
 * presses on an avatar into taps for the roster. A change in the number of players goes through
 * pnppupdd, which swaps in fresh layers and has reloadp fill them from the party's data. The two
 * lists of avatars and labels run in parallel and start at 1. A tap can itself lead back to a
 * rebuild, so avatars and labels last only until the next one.
 */
#include "setup/PlayerCircle.h"

#include <algorithm>
#include <cmath>

#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "engine/text/Utf8.h"
#include "game/Game.h"
#include "game/TextStyles.h"
#include "setup/Avatar.h"
#include "setup/Setup.h"

namespace kal {

bool ptin(const DisplayObject& obj, float x, float y) {
    // The box as drawn, scale and layer offset included: a finger lifted beside a small
    // avatar is beside it, not on the full-size picture it was made from.
    return obj.screenBounds().contains({x, y});
}

float PlayerCircle::nameScale(size_t length) {
    static constexpr float landx2[] = {1.75f, 1.5f, 1.2f, 0.95f, 0.81f, 0.7f, 0.6f, 0.54f, 0.48f, 0.43f};
    return length >= 1 && length <= 10 ? landx2[length - 1] : 0;
}

// The table's scale is a ceiling, and the room of 43 points may lower it. A four-letter name has
// 0.95 in the table, but at a natural width of 60 it gets 43 / 60, about 0.72. A name with no row
// keeps the horizontal scale its caller set.
void PlayerCircle::fitName(BitmapText& label) {
    label.yScale = kNameYScale;
    const float sx = nameScale(utf8Length(label.text()));  // letters, not bytes
    if (sx <= 0) return;
    const float natural = label.layout().widest;
    label.xScale = natural > 0 ? std::min(sx, nameRoom() / natural) : sx;
}

// Sine goes to x and minus cosine to y because bearings start at the top and y grows downwards.
// Player 2 of 4 has bearing 90 and sits level with the centre, a full radius to its right.
Vec2 PlayerCircle::seat(int i, int n, float radius) {
    const double theta = bearing(i, n) * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(Game::ax + radius * std::sin(theta)),
            static_cast<float>(Game::ay - radius * std::cos(theta))};
}

// Only drops its own pointers to the old avatars and labels, so the layers must be new or empty,
// or the old pictures would stay on them.
void PlayerCircle::reloadp() {
    Setup& s0 = game_.s0;
    const int n = s0.party.playern;
    pn.assign(1, nullptr);
    pnt.assign(1, nullptr);
    for (int i = 1; i <= n; ++i) {
        const std::string file = s0.party.avatarImage(i);
        Texture tex = game_.engine.texture(file);
        auto avatar = std::make_shared<Avatar>(tex, SourceRect{0, 0, tex.width, tex.height},
                                               static_cast<float>(tex.width), static_cast<float>(tex.height), file);
        avatar->name = "pn" + std::to_string(i);
        avatar->i = i;
        avatar->setScale(kAvatarScale);
        Vec2 at = seat(i, n, lc);
        avatar->setPosition(at.x, at.y);
        s0.icGroup->insert(avatar);
        pn.push_back(avatar);

        Vec2 anchor = seat(i, n, lc2);
        auto label = makeNameLabel(game_.text, s0.party.name(i), anchor.x, anchor.y);
        label->name = "pnt" + std::to_string(i);
        // Runs from the name circle straight towards the centre, first letter outermost.
        label->rotation = 90 + bearing(i, n);
        label->squeeze(kNameRise);
        label->xScale = 1;
        label->yScale = kNameYScale;
        s0.naGroup->insert(label);
        pnt.push_back(label);
    }
    for (int i = 1; i <= n; ++i) fitName(*pnt[i]);
    placeTableTop();
    deleteMarks.clear();  // went with the old layers
    // A deletion rebuilds the circle while delete mode stays on, and the new avatars start without
    // tint or ring.
    markForDeletion(s0.roster.deleteMode());
}

// The texture is made once and kept, while the image is made anew for each new name layer.
void PlayerCircle::placeTableTop() {
    constexpr int kTexels = 3;
    const int side = static_cast<int>(2 * kTableTopRadius) * kTexels;
    if (!tableTopTexture_) {
        // Near black plum, its rim softened over a point and a half.
        PixelImage disc{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, 0)};
        const float r = kTableTopRadius * kTexels, soft = 1.5f * kTexels;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const float d = std::hypot(x + 0.5f - side / 2.f, y + 0.5f - side / 2.f);
                // Full inside 313.5 texels from the centre, falling to nothing at 318, the radius
                // of 106 points times three.
                const float a = std::clamp((r - d) / soft, 0.f, 1.f);
                disc.pixels[static_cast<size_t>(y) * side + x] =
                    kTableTopRgb | static_cast<uint32_t>(std::lround(a * kTableTopAlpha * 255));
            }
        tableTopTexture_ = game_.engine.platform().createTexture(disc);
    }
    tableTop = std::make_shared<Image>(tableTopTexture_, SourceRect{0, 0, side, side}, 2 * kTableTopRadius,
                                       2 * kTableTopRadius, "");
    tableTop->name = "tableTop";
    tableTop->setPosition(Game::ax, Game::ay);
    // The names are already in the layer, so the disc has to go in at the bottom.
    game_.s0.naGroup->insertAt(0, tableTop);
}

void PlayerCircle::markForDeletion(bool on) {
    for (const auto& m : deleteMarks) m->removeSelf();
    deleteMarks.clear();
    for (size_t i = 1; i < pn.size(); ++i) {
        Avatar& a = *pn[i];
        a.tint = on ? kDeleteTint : Color{};
        if (!on) continue;
        auto ring = game_.engine.newImage("icby.png");
        ring->name = "deleteMark" + std::to_string(i);
        ring->tint = Color{1, 0.25f, 0.25f, 1};
        ring->setScale(0.8f);
        ring->setPosition(a.x, a.y);
        // Laid over the avatar's edge, so it shows however the neighbours overlap.
        game_.s0.icGroup->insert(ring);
        deleteMarks.push_back(ring);
    }
}

void PlayerCircle::pnppupdd() {
    Setup& s0 = game_.s0;
    s0.icGroup->removeSelf();
    s0.naGroup->removeSelf();
    s0.naGroup = std::make_shared<Group>();
    s0.naGroup->name = "naGroup";
    s0.icGroup = std::make_shared<Group>();
    s0.icGroup->name = "icGroup";
    s0.overlay.restack();
    reloadp();
    // Comes after reloadp, because an avatar still in the list counts as showing its photo and
    // would keep it from being released.
    s0.roster.releaseUnusedPhotos();
}

bool PlayerCircle::touchbt1(const std::shared_ptr<Avatar>& avatar, const TouchEvent& event) {
    TouchDispatcher& touch = game_.engine.touch();
    // One finger at a time presses an avatar; another one on it meanwhile does nothing.
    if (avatar->active && event.id != avatar->pressTouch) return true;
    switch (event.phase) {
        case TouchPhase::Began:
            avatar->active = true;
            avatar->pressTouch = event.id;
            avatar->xScale *= 12.f / 10.f;
            avatar->yScale *= 12.f / 10.f;
            touch.setFocus(avatar, event.id);
            break;
        case TouchPhase::Moved:
            if (avatar->active) {
                // Sliding off ends the press for good: coming back does not revive it, and the
                // next move gives up the focus.
                if (!ptin(*avatar, event.x, event.y)) letGo(*avatar);
            } else {
                touch.setFocus(nullptr, event.id);
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            touch.setFocus(nullptr, event.id);
            if (avatar->active) {
                // Judged against the avatar as the finger saw it, still enlarged.
                const bool on = event.phase == TouchPhase::Ended && ptin(*avatar, event.x, event.y);
                // Whatever ends the press, the avatar lets go of its enlarged look.
                letGo(*avatar);
                // Comes last, since the tap may rebuild the circle and replace this avatar.
                if (on) game_.s0.roster.avatarTapped(avatar->i);
            }
            break;
    }
    return true;
}

// The check on active makes a repeated call harmless; without it each one would shrink the avatar
// further below its normal size.
void PlayerCircle::letGo(Avatar& avatar) {
    if (!avatar.active) return;
    avatar.active = false;
    avatar.pressTouch = -1;
    avatar.xScale *= 10.f / 12.f;
    avatar.yScale *= 10.f / 12.f;
}

}  // namespace kal
