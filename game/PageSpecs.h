#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/DisplayFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace kal {

class BitmapText;
class TextFacility;
namespace ui {
class Toolkit;
}

// The parts every page of the overlay is made of, in one look: a page changes the
// name, the words and where they stand, never the colours.

// A page's group, put in `into` hidden until the page opens.
std::shared_ptr<Group> addHiddenPage(Group& into, std::string name);
// The olive bar across the top of a page, or across the table's top and foot.
ui::LabelSpec pageBarSpec(std::string name, float x = 0, float y = 0);
// The bar, `barName`, with the page's title, `titleName`, centred on it: the page's
// left edge is at `left`.
std::shared_ptr<BitmapText> addPageBar(ui::Toolkit& ui, TextFacility& text, Group& into, std::string barName,
                                       const std::string& titleName, const std::string& title, float left = 0);
// The dark veil under a page laid over the others; it swallows every touch.
ObjectPtr makePageVeil(std::string name, float alpha);
// The panel that holds a page's content.
ui::LabelSpec pageBoxSpec(std::string name, float x, float y, float width, float height);
// A pale yellow button with black words.
ui::ButtonSpec pageButtonSpec(std::string name, std::string caption, float x, float y, float width, float fontSize);
// "Back" at the foot of a page laid over the others, its arrow before the word.
ui::ButtonSpec backButtonSpec(std::string name, const std::string& word, std::function<void()> onRelease);
// A caption after an icon on its left keeps a space from it.
std::string afterIcon(const std::string& word);

}  // namespace kal
