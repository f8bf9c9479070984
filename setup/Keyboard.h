#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/Handle.h"

namespace kal {

class Game;
class Key;

// The letters of one language on the 36 character keys, and what a long press on a key
// offers beside its own letter.
struct KeyLayout {
    const char* language;  // "" for the layout of every language without its own
    // UTF-8, one character a key, by id: 1 to 26 the letter rows, 27 to 36 the top row.
    const char* keys;
    // Each entry: a key's character, then the characters its long press offers.
    std::vector<const char*> alternatives;
};

// The game's own name keyboard, in its layer below the screen until the name bar of
// the player edit page opens it. Its letters follow the party's language (QWERTZ for
// German, AZERTY for French, a Cyrillic layout for Russian); a key held down offers its
// accented letters in a row above it. Enter writes the name, in the language's own
// capitals, to the circle's label, the page title and the roster.
class Keyboard {
public:
    static constexpr int kBackspace = 37, kEnter = 38, kCaps = 39, kSpace = 40;
    static constexpr size_t kMaxLength = 10;
    static constexpr float kClosedDrop = 260;
    // How long a key is held before its alternatives show.
    static constexpr long long kHoldMs = 450;
    // Every key that acts clicks, the interface's typing sound.
    static constexpr const char* kClickSound = "snd_type.mp3";

    explicit Keyboard(Game& game) : game_(game) {}
    void build();

    void keystart();
    void keyover();
    void keyHandle(const TouchEvent& event);

    // The character each key types, by id, in the layout now on the keys; the four
    // special keys type none.
    char32_t keysm(int id) const;
    // The layout of a language: its own, else the one of every other language.
    static const KeyLayout& layoutFor(std::string_view language);
    const KeyLayout& layout() const { return *layout_; }
    // The row of alternatives a long press opened, empty when none is open.
    const std::vector<std::shared_ptr<Key>>& alternativeKeys() const { return altKeys_; }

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
    // Puts the party's language's letters on the keys, in the case they would type.
    void applyLayout();
    void labelKeys();
    void type(char32_t c);
    void startHold(int id);
    void openAlternatives(int id);
    void closeAlternatives();
    Game& game_;
    const KeyLayout* layout_ = nullptr;
    std::u32string keyChars_;  // by id - 1
    std::vector<std::shared_ptr<Caption>> caps_;  // by id, 0 unused
    TimerId hold_;
    int held_ = 0;  // the key whose long press opened the alternatives: its release types nothing
    std::vector<std::shared_ptr<Key>> altKeys_;
    std::u32string altChars_;
    std::vector<ObjectPtr> altParts_;  // the row's backing, captions and the catcher beneath
};

}  // namespace kal
