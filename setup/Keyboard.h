#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/Handle.h"

namespace kal {

class Game;
class Key;

// The game's own name keyboard, in its layer below the screen until the name bar of
// the player edit page opens it. Enter writes the name, in capitals, to the circle's
// label, the page title and the roster.
class Keyboard {
public:
    static constexpr int kBackspace = 37, kEnter = 38, kCaps = 39, kSpace = 40;
    static constexpr size_t kMaxLength = 10;
    static constexpr float kClosedDrop = 260;
    // Every key that acts clicks, the interface's typing sound.
    static constexpr const char* kClickSound = "snd_type.mp3";

    explicit Keyboard(Game& game) : game_(game) {}
    void build();

    void keystart();
    void keyover();
    void keyHandle(const TouchEvent& event);

    // The character each key types, by id; the four special keys type none.
    static char keysm(int id);

    std::string txtold;
    size_t txtct = 0;
    bool capon = false;
    bool keyhere = false;
    // Index 1 to 40; index 0 is unused so the numbers read as the keys' ids.
    std::vector<std::shared_ptr<Key>> keyB;

private:
    // Covers Enter's key for a moment once it is pressed: the keyboard drops, and the
    // second tap of a double tap on Enter would reach what it uncovers there.
    void guardEnter(const DisplayObject& enter);
    ObjectPtr enterGuard_;
    TimerId enterGuardLift_;
    void showTyped();
    void setCaps(bool on);
    void commit();
    Game& game_;
};

}  // namespace kal
