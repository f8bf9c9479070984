#include "setup/Keyboard.h"

#include <cctype>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/Utf8.h"
#include "setup/Key.h"
#include "setup/Setup.h"

namespace kal {

namespace {
// Key ids by place on the keyboard, top row first, left to right.
constexpr int kLayout[4][10] = {
    {27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
    {11, 12, 13, 14, 15, 16, 17, 18, 19, 37},
    {39, 20, 21, 22, 23, 24, 25, 26, 40, 38},
};
constexpr float kRowY[4] = {347, 378, 409, 440};
constexpr float kKeySize = 29;
const char* const kKeyFont = "fonts/DejaVuSans-Bold.ttf";

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

char Keyboard::keysm(int id) {
    static constexpr const char* kChars = "qwertyuiopasdfghjklzxcvbnm1234567890";
    return id >= 1 && id <= 36 ? kChars[id - 1] : '\0';
}

void Keyboard::build() {
    Engine& e = game_.engine;
    Group& layer = *game_.s0.keyGroup;
    auto back = e.newImage("zkb4.png");
    back->name = "zkb4";
    back->setPosition(160, 375);
    back->xScale = 0.46f;
    back->yScale = 0.64f;
    layer.insert(back);

    keyB.assign(41, nullptr);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 10; ++col) {
            const int id = kLayout[row][col];
            const char ch = keysm(id);
            std::string face = "keys";
            if (!ch) face = "zk1" + std::to_string(id - kBackspace + 1);
            auto key = std::make_shared<Key>(e, face + ".png", face + "o.png", kKeySize, kKeySize);
            key->i = id;
            key->name = "key" + std::to_string(id);
            key->setPosition(24 + 30.f * static_cast<float>(col), kRowY[row]);
            key->onRelease = [this](const TouchEvent& ev) { keyHandle(ev); };
            layer.insert(key);
            keyB[id] = key;

            auto cap = std::make_shared<Caption>(e, kKeyFont, 16, ch ? upper(std::string(1, ch)) : "", Color{0, 0, 0, 1});
            cap->name = "keycap" + std::to_string(id);
            cap->setPosition(key->x, key->y);
            layer.insert(cap);
        }
    }
}

void Keyboard::keystart() {
    if (keyhere) return;
    keyhere = true;
    // Open again, Enter is under the finger once more: its guard has done its work.
    if (enterGuard_) enterGuard_->removeSelf();
    enterGuard_.reset();
    game_.engine.cancelTimer(enterGuardLift_);
    txtold.clear();
    txtct = 0;
    game_.ui.setEditing("namebar", true);
    showTyped();
    game_.s0.covnbm->alpha = 0.01f;
    game_.s0.keyGroup->y = 0;
}

void Keyboard::keyover() {
    if (!keyhere) return;
    keyhere = false;
    game_.ui.setEditing("namebar", false);
    game_.s0.covnbm->alpha = 0;
    game_.s0.keyGroup->y = kClosedDrop;
}

void Keyboard::keyHandle(const TouchEvent& event) {
    auto* key = dynamic_cast<Key*>(event.target);
    if (!key) return;
    const int id = key->i;
    game_.engine.playSound(kClickSound);
    if (const char ch = keysm(id)) {
        const bool room = txtct < kMaxLength;
        if (capon) {
            // Capitals are spent on the next character key, even one that finds no room.
            if (room) appendUtf8(txtold, upperChar(static_cast<unsigned char>(ch), game_.words.language()));
            setCaps(false);
        } else if (room) {
            txtold += ch;
        }
        if (room) ++txtct;
        showTyped();
        return;
    }
    switch (id) {
        case kBackspace:
            if (txtct > 0) {
                // A whole character goes, however many bytes it takes.
                while (!txtold.empty() && (static_cast<unsigned char>(txtold.back()) & 0xC0) == 0x80) txtold.pop_back();
                if (!txtold.empty()) txtold.pop_back();
                --txtct;
            }
            showTyped();
            break;
        case kEnter:
            commit();
            guardEnter(*key);
            keyover();
            break;
        case kCaps: setCaps(true); break;
        case kSpace:
            if (txtct < kMaxLength) {
                txtold += ' ';
                ++txtct;
                showTyped();
            }
            break;
        default: break;
    }
}

void Keyboard::guardEnter(const DisplayObject& enter) {
    Engine& e = game_.engine;
    const Rect at = enter.worldTransform().mapRect(enter.localBounds());
    if (enterGuard_) enterGuard_->removeSelf();
    auto guard = std::make_shared<Box>(at.width(), at.height(), Color{0, 0, 0, 0});
    guard->name = "enterguard";
    guard->anchorX = guard->anchorY = 0;
    guard->setPosition(at.left, at.top);
    guard->onTouch = [](const TouchEvent&) { return true; };
    e.stage().insert(guard);
    enterGuard_ = guard;
    e.cancelTimer(enterGuardLift_);
    enterGuardLift_ = e.after(Overlay::kDebounceMs, [this] {
        if (enterGuard_) enterGuard_->removeSelf();
        enterGuard_.reset();
    }, this);
}

void Keyboard::showTyped() { game_.ui.setCaption("namebar", txtold); }

void Keyboard::setCaps(bool on) {
    capon = on;
    keyB[kCaps]->alpha = on ? 0.8f : 1.f;
}

void Keyboard::commit() {
    Setup& s0 = game_.s0;
    const std::optional<int> k = s0.roster.pednow;
    if (!k || *k < 1 || *k >= static_cast<int>(s0.circle.pnt.size())) {
        game_.engine.console().error("keyboard: no player is being edited, the name \"" + txtold + "\" is dropped");
        return;
    }
    if (txtold.find_first_not_of(' ') == std::string::npos) {
        // Nothing typed (or only spaces) would leave a blank seat and a turn title of "'S TURN":
        // the player keeps the name they had, and the bar goes back to showing it.
        game_.ui.setCaption("namebar", s0.roster.nameBarCaption(s0.circle.pnt[*k]->text()));
        game_.engine.console().log("name " + std::to_string(*k) + " kept");
        return;
    }
    const std::string name = upperCase(txtold, game_.words.language());
    auto& label = s0.circle.pnt[*k];
    label->setText(name);
    s0.stit4->setText(name);
    PlayerCircle::fitName(*label);
    s0.party.pDataName[*k - 1] = name;
    game_.engine.console().log("name " + std::to_string(*k) + " \"" + name + "\"");
}

}  // namespace kal
