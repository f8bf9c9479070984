#include "setup/Keyboard.h"

#include <algorithm>

#include "engine/Caption.h"
#include "engine/Engine.h"
#include "engine/Touch.h"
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
// Letters on the keys stand as tall as every other caption a player reads.
constexpr float kKeyCaptionSize = 18;
const char* const kKeyFont = "fonts/DejaVuSans-Bold.ttf";

constexpr const char* kQwerty = "qwertyuiopasdfghjklzxcvbnm1234567890";

// Each language's letters where its phones put them. A letter with accents is held for
// them; Russian's 33 letters take the top row too, whose keys are held for the digits.
const std::vector<KeyLayout>& layouts() {
    static const std::vector<KeyLayout> all = {
        {"", kQwerty,
         {"a\u00E1\u00E0\u00E2\u00E4\u00E3", "e\u00E9\u00E8\u00EA\u00EB", "i\u00ED\u00EE\u00EF",
          "o\u00F3\u00F4\u00F6\u00F5", "u\u00FA\u00FB\u00FC", "n\u00F1", "c\u00E7"}},
        {"es", kQwerty,
         {"a\u00E1", "e\u00E9", "i\u00ED", "o\u00F3", "u\u00FA\u00FC", "n\u00F1"}},
        {"pt", kQwerty,
         {"a\u00E1\u00E2\u00E3\u00E0", "e\u00E9\u00EA", "i\u00ED", "o\u00F3\u00F4\u00F5", "u\u00FA\u00FC",
          "c\u00E7"}},
        {"fr", "azertyuiopqsdfghjklwxcvbnm1234567890",
         {"a\u00E0\u00E2\u00E6", "e\u00E9\u00E8\u00EA\u00EB", "i\u00EE\u00EF", "o\u00F4\u0153",
          "u\u00F9\u00FB\u00FC", "y\u00FF", "c\u00E7"}},
        {"de", "qwertzuiopasdfghjklyxcvbnm1234567890", {"a\u00E4", "o\u00F6", "u\u00FC", "s\u00DF"}},
        {"it", kQwerty, {"a\u00E0", "e\u00E8\u00E9", "i\u00EC\u00ED", "o\u00F2\u00F3", "u\u00F9\u00FA"}},
        {"nl", kQwerty, {"e\u00E9\u00EB", "i\u00EF", "o\u00F6", "u\u00FC"}},
        {"pl", kQwerty,
         {"a\u0105", "c\u0107", "e\u0119", "l\u0142", "n\u0144", "o\u00F3", "s\u015B", "z\u017A\u017C"}},
        {"tr", kQwerty, {"c\u00E7", "g\u011F", "i\u0131", "o\u00F6", "s\u015F", "u\u00FC"}},
        {"ru",
         "\u0444\u044B\u0432\u0430\u043F\u0440\u043E\u043B\u0434\u0436"  // ф ы в а п р о л д ж
         "\u044F\u0447\u0441\u043C\u0438\u0442\u044C\u0431\u044E"        // я ч с м и т ь б ю
         "\u0445\u044A\u044D\u0451-'."                                       // х ъ э ё - ' .
         "\u0439\u0446\u0443\u043A\u0435\u043D\u0433\u0448\u0449\u0437",  // й ц у к е н г ш щ з
         {"\u04391", "\u04462", "\u04433", "\u043A4", "\u04355", "\u043D6", "\u04337", "\u04488", "\u04499",
          "\u04370"}},
    };
    return all;
}
}  // namespace

const KeyLayout& Keyboard::layoutFor(std::string_view language) {
    const auto& all = layouts();
    for (const auto& l : all)
        if (language == l.language) return l;
    // "pt-BR" finds "pt"
    const std::string_view base = language.substr(0, language.find_first_of("-_"));
    for (const auto& l : all)
        if (base == l.language) return l;
    return all.front();
}

char32_t Keyboard::keysm(int id) const {
    return id >= 1 && id <= 36 && static_cast<size_t>(id) <= keyChars_.size() ? keyChars_[static_cast<size_t>(id - 1)]
                                                                                : U'\0';
}

void Keyboard::applyLayout() {
    const KeyLayout& l = layoutFor(game_.words.language());
    if (&l != layout_) {
        layout_ = &l;
        keyChars_ = decodeUtf8(l.keys);
    }
    labelKeys();
}

void Keyboard::labelKeys() {
    // The keys show what they type: capitals only while the caps key is armed, as the
    // name bar shows the typing.
    for (int id = 1; id <= 36; ++id) {
        std::string face;
        const char32_t c = keysm(id);
        appendUtf8(face, capon ? upperChar(c, game_.words.language()) : c);
        caps_[static_cast<size_t>(id)]->setText(face);
    }
}

void Keyboard::type(char32_t c) {
    const bool room = txtct < kMaxLength;
    if (capon) {
        // Capitals are spent on the next character key, even one that finds no room.
        if (room) appendUtf8(txtold, upperChar(c, game_.words.language()));
        setCaps(false);
    } else if (room) {
        appendUtf8(txtold, c);
    }
    if (room) ++txtct;
    showTyped();
}

void Keyboard::startHold(int id) {
    Engine& e = game_.engine;
    e.cancelTimer(hold_);
    held_ = 0;
    const std::string own = [&] {
        std::string s;
        appendUtf8(s, keysm(id));
        return s;
    }();
    const bool offers = std::any_of(layout_->alternatives.begin(), layout_->alternatives.end(),
                                    [&](const char* a) { return std::string_view(a).substr(0, own.size()) == own; });
    if (!offers || own.empty()) return;
    hold_ = e.after(kHoldMs, [this, id] {
        // Only while the finger still holds the key, on an open keyboard.
        if (keyhere && keyB[id]->pressed()) openAlternatives(id);
    }, this);
}

void Keyboard::openAlternatives(int id) {
    closeAlternatives();
    std::string own;
    appendUtf8(own, keysm(id));
    for (const char* a : layout_->alternatives)
        if (std::string_view(a).substr(0, own.size()) == own) altChars_ = decodeUtf8(std::string_view(a).substr(own.size()));
    if (altChars_.empty()) return;
    held_ = id;
    Engine& e = game_.engine;
    Group& layer = *game_.s0.keyGroup;
    const Key& base = *keyB[id];
    const float n = static_cast<float>(altChars_.size());
    const float first = std::clamp(base.x - (n - 1) * 15, 16.f, 304 - (n - 1) * 30);
    const float y = base.y - 34;
    // Beneath the row, a catcher over the whole screen: a touch anywhere else closes it.
    auto catcher = std::make_shared<Box>(Engine::kWidth, Engine::kHeight, Color{0, 0, 0, 0});
    catcher->name = "keyaltcatch";
    catcher->anchorX = catcher->anchorY = 0;
    catcher->onTouch = [this](const TouchEvent& ev) {
        if (ev.phase == TouchPhase::Began) closeAlternatives();
        return true;
    };
    auto backing = std::make_shared<Box>(n * 30 + 6, 37, Color::rgb255(52, 20, 64, 0.94f));
    backing->name = "keyalts";
    backing->setPosition(first + (n - 1) * 15, y);
    layer.insert(catcher);
    layer.insert(backing);
    altParts_ = {catcher, backing};
    for (size_t k = 0; k < altChars_.size(); ++k) {
        auto key = std::make_shared<Key>(e, "keys.png", "keyso.png", kKeySize, kKeySize);
        key->name = "keyalt" + std::to_string(k + 1);
        key->setPosition(first + 30 * static_cast<float>(k), y);
        const char32_t c = altChars_[k];
        key->onRelease = [this, c](const TouchEvent&) {
            game_.engine.playSound(kClickSound);
            closeAlternatives();
            type(c);
        };
        layer.insert(key);
        altKeys_.push_back(key);
        std::string face;
        appendUtf8(face, capon ? upperChar(c, game_.words.language()) : c);
        auto cap = std::make_shared<Caption>(e, kKeyFont, kKeyCaptionSize, face, Color{0, 0, 0, 1});
        cap->setPosition(key->x, key->y);
        layer.insert(cap);
        altParts_.push_back(cap);
    }
}

void Keyboard::closeAlternatives() {
    for (auto& k : altKeys_) k->removeSelf();
    for (auto& p : altParts_) p->removeSelf();
    altKeys_.clear();
    altParts_.clear();
    altChars_.clear();
}

void Keyboard::build() {
    Engine& e = game_.engine;
    Group& layer = *game_.s0.keyGroup;
    auto back = e.newImage("zkb4.png");
    back->name = "zkb4";
    // Down to the screen's foot, so that no part of the page's "Back" shows under it.
    back->setPosition(160, 385);
    back->xScale = 0.46f;
    back->yScale = 190.f / 266;  // the picture is 266 high
    layer.insert(back);

    layout_ = &layoutFor(game_.words.language());
    keyChars_ = decodeUtf8(layout_->keys);
    keyB.assign(41, nullptr);
    caps_.assign(41, nullptr);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 10; ++col) {
            const int id = kLayout[row][col];
            const char32_t ch = keysm(id);
            std::string face = "keys";
            if (!ch) face = "zk1" + std::to_string(id - kBackspace + 1);
            auto key = std::make_shared<Key>(e, face + ".png", face + "o.png", kKeySize, kKeySize);
            key->i = id;
            key->name = "key" + std::to_string(id);
            key->setPosition(24 + 30.f * static_cast<float>(col), kRowY[row]);
            key->onRelease = [this](const TouchEvent& ev) { keyHandle(ev); };
            if (ch) {
                // A held key offers its alternatives; held, slid onto one and lifted, it types it.
                auto pressAndRelease = key->onTouch;
                key->onTouch = [this, pressAndRelease, id](const TouchEvent& ev) {
                    if (ev.phase == TouchPhase::Began) startHold(id);
                    if (ev.phase == TouchPhase::Ended && held_ == id)
                        for (size_t k = 0; k < altKeys_.size(); ++k)
                            if (hitTest(*altKeys_[k], ev.x, ev.y)) {
                                const char32_t c = altChars_[k];
                                game_.engine.playSound(kClickSound);
                                closeAlternatives();
                                type(c);
                                break;
                            }
                    return pressAndRelease(ev);
                };
            }
            layer.insert(key);
            keyB[id] = key;

            auto cap = std::make_shared<Caption>(e, kKeyFont, kKeyCaptionSize, "", Color{0, 0, 0, 1});
            cap->name = "keycap" + std::to_string(id);
            cap->setPosition(key->x, key->y);
            layer.insert(cap);
            caps_[static_cast<size_t>(id)] = cap;
        }
    }
    labelKeys();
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
    applyLayout();
    game_.ui.setEditing("namebar", true);
    showTyped();
    game_.s0.covnbm->alpha = 0.01f;
    game_.s0.keyGroup->y = 0;
}

void Keyboard::keyover() {
    if (!keyhere) return;
    keyhere = false;
    game_.engine.cancelTimer(hold_);
    held_ = 0;
    closeAlternatives();
    game_.ui.setEditing("namebar", false);
    game_.s0.covnbm->alpha = 0;
    game_.s0.keyGroup->y = kClosedDrop;
}

void Keyboard::keyHandle(const TouchEvent& event) {
    auto* key = dynamic_cast<Key*>(event.target);
    if (!key) return;
    const int id = key->i;
    game_.engine.cancelTimer(hold_);
    if (held_ == id) {
        // Lifted after its alternatives showed: they wait for a tap, the key types nothing.
        held_ = 0;
        return;
    }
    game_.engine.playSound(kClickSound);
    if (const char32_t ch = keysm(id)) {
        type(ch);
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
    const bool changed = capon != on;
    capon = on;
    keyB[kCaps]->alpha = on ? 0.8f : 1.f;
    if (changed) labelKeys();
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
        game_.ui.setCaption("namebar", s0.roster.nameBarCaption(*k, s0.circle.pnt[*k]->text()));
        game_.engine.console().log("name " + std::to_string(*k) + " kept");
        return;
    }
    const std::string name = upperCase(txtold, game_.words.language());
    auto& label = s0.circle.pnt[*k];
    label->setText(name);
    s0.stit4->setText(name);
    PlayerCircle::fitName(*label);
    s0.party.pDataName[*k - 1] = name;
    s0.party.pDataTyped[*k - 1] = true;
    game_.engine.console().log("name " + std::to_string(*k) + " \"" + name + "\"");
}

}  // namespace kal
