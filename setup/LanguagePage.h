#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/text/BitmapText.h"

namespace kal {

class Game;

// The page that lists every shipped language by its own name, in its own script, over
// everything else. The title page's language button and the panel's "Language" open
// it; a tap on a language plays on in it at once and closes the page.
class LanguagePage {
public:
    static constexpr float kListTop = 76, kPitch = 36, kButtonWidth = 200, kColumnWidth = 140;
    // More languages than this stand in two columns.
    static constexpr int kOneColumn = 10;

    explicit LanguagePage(Game& game) : game_(game) {}
    // Puts the page, hidden, over the overlay, and the title page's button that opens it.
    void build();
    // Lists the languages the assets folder holds now: in the browser more arrive after
    // the first frame, so each opening looks again.
    void open();
    // Lists them again if the page is open: the browser's languages have just arrived.
    void refresh();
    void close();
    bool isOpen() const;
    void choose(const std::string& code);
    // The languages listed at the last opening.
    const std::vector<std::string>& listed() const { return listed_; }

    std::shared_ptr<Group> group;

private:
    void showList();
    std::set<std::string> unoffered_;
    Game& game_;
    std::shared_ptr<BitmapText> title_;
    std::vector<std::string> listed_;
    std::vector<std::string> made_;
};

}  // namespace kal
