#pragma once
#include <memory>

#include "engine/DisplayFwd.h"

namespace kal {

class Game;

// The in-game settings panel over the table: a new party, or one of the setup pages
// reopened without losing the party.
class Panel {
public:
    static constexpr long long kMoveMs = 500;

    explicit Panel(Game& game) : game_(game) {}
    // Built with the overlay: the veil first, the anchor labels and their frame after
    // the table's own bars.
    void buildVeil();
    void buildFrame();
    // Dispatcher commands 19 ("Setting"), 22 ("New Party"), 23 to 25 (a setup page)
    // and 28 ("Back").
    void open();
    void newParty();
    void openPage(int page);
    void close();

    // The wash over the table while the panel shows; it swallows every touch.
    std::shared_ptr<Image> cov5;

private:
    // Back and Next go home to page 1, shown or hidden at once on the way.
    void pageButtonsHome(float alpha);
    void slideStripTo(float x);

    Game& game_;
};

}  // namespace kal
