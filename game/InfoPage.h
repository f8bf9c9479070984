#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/text/BitmapText.h"

namespace kal {

class Game;
class Texts;

// One line of an info page: a heading, or a line of plain text (already short enough
// for the box; the page test holds every line to the box's width).
struct InfoLine {
    enum class Style { Heading, Body };
    Style style = Style::Body;
    std::string text;
};

// A full-screen page of short text in the overlay's look: a dark veil that takes every
// touch, the header bar with its title, an olive box of lines that a drag scrolls when
// they are taller than the box, and "Back" below it. Opening puts it over everything
// else in its layer; "Back" hides it again.
class InfoPage {
public:
    static constexpr float kBoxLeft = 8, kBoxTop = 48, kBoxWidth = 304, kBoxHeight = 372;
    static constexpr float kTextLeft = 20, kTextWidth = 280, kLinePitch = 19, kHeadingGap = 8;
    static constexpr const char* kBodyFont = "fonts/NotoSerif-Regular.ttf";
    static constexpr const char* kHeadingFont = "fonts/NotoSerif-Bold.ttf";
    static constexpr float kBodySize = 14, kHeadingSize = 16;

    explicit InfoPage(Game& game) : game_(game) {}
    // Puts the page, hidden, in `into`; its group, and its Back button, carry `name`. What
    // it holds is made when it first opens (or fill() asks).
    void build(Group& into, const std::string& name, const std::string& title, const std::vector<InfoLine>& lines);
    void fill();
    // What the page says, in another language: shown at once if it was filled already.
    void setText(const std::string& title, const std::vector<InfoLine>& lines);
    void open();
    void close();
    bool isOpen() const;
    // How far the lines are scrolled up, 0 to maxScroll().
    float scroll() const { return scroll_; }
    float maxScroll() const { return maxScroll_; }
    void scrollTo(float s);

    // Called as Back hides the page, which uncovers whatever lay under it at once.
    std::function<void()> onClose;

    std::shared_ptr<Group> group;
    std::shared_ptr<Group> content;
    std::vector<std::shared_ptr<Caption>> lines;

private:
    bool touchBox(const TouchEvent& ev);
    Game& game_;
    std::string title_;
    std::vector<InfoLine> text_;
    std::string back_;
    std::shared_ptr<BitmapText> heading_;
    bool filled_ = false;
    void fillLines();
    std::shared_ptr<Box> dragArea_;
    float scroll_ = 0, maxScroll_ = 0;
    std::optional<int> dragTouch_;
    float dragFromY_ = 0, dragFromScroll_ = 0;
};

// What the pages say.
std::vector<InfoLine> helpLines(const Texts& words);
std::vector<InfoLine> aboutLines(const Texts& words);
extern const char* const kGameVersion;

}  // namespace kal
