#pragma once
#include <optional>

namespace kal {

class Game;

// Adding, deleting and editing players: the player page's controls and hints, and the
// player edit page.
class Roster {
public:
    explicit Roster(Game& game) : game_(game) {}
    // The first-visit hint and the hidden delete hint of the player page.
    void buildHints();
    // The player edit page's contents.
    void buildEditPage() {}
    // "Delete" / "Cancel" (10), "Add" (11) and "Confirm" (33) of the dispatcher.
    void toggleDeleteMode() {}
    void add() {}
    void confirm() {}
    // A completed tap on avatar i while avatars are armed.
    void avatarTapped(int i);
    // "OK" of the first-visit hint: the hint goes for good and the page comes alive.
    void dismissFirstVisitHint();
    // Back from the player edit page: the circle, the veil and the edited avatar return.
    void endPlayerEdit();

    // The player being edited, and where its avatar stood on the circle.
    std::optional<int> pednow;
    float poldx = 0, poldy = 0;

private:
    Game& game_;
};

}  // namespace kal
