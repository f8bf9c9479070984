/*
 * Makes the shared parts of the overlay's pages: hidden group, title bar, veil, content box and
 * buttons. Some functions only return a spec for the caller to hand to the toolkit, while
 * addHiddenPage() and addPageBar() also insert what they make. The back button is built on the
 * general page button, so a change to that one's look reaches both.
 */
#include "game/PageSpecs.h"

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/ui/Toolkit.h"
#include "game/Panels.h"
#include "game/TextStyles.h"

namespace kal {

namespace {
const Color kInk{0, 0, 0, 1};
const Color kPaleYellow = Color::rgb255(255, 255, 150);
constexpr int kBackArrow = 10;
constexpr float kCentreX = Engine::kWidth / 2.f, kCentreY = Engine::kHeight / 2.f;
}  // namespace

std::shared_ptr<Group> addHiddenPage(Group& into, std::string name) {
    auto page = std::make_shared<Group>();
    page->name = std::move(name);
    page->alpha = 0;
    into.insert(page);
    return page;
}

ui::LabelSpec pageBarSpec(std::string name, float x, float y) {
    return {.name = std::move(name), .x = x, .y = y, .width = Engine::kWidth, .height = 40, .edge = ui::Edge::Plain,
            .cornerRadius = 0, .lineWidth = 1.5f, .fill = kPanelBar, .stroke = kPanelEdge};
}

std::shared_ptr<BitmapText> addPageBar(ui::Toolkit& ui, TextFacility& text, Group& into, std::string barName,
                                       const std::string& titleName, const std::string& title, float left) {
    // The bar goes in before the title, so that the title lies over it.
    ui.newLabel(into, pageBarSpec(std::move(barName), left));
    // Half the screen's width past the left edge is the middle of the bar, which is as wide as the
    // screen.
    auto t = makeTitle(text, title, left + kCentreX, 22, 0.75f);
    t->name = titleName;
    into.insert(t);
    return t;
}

ObjectPtr makePageVeil(std::string name, float alpha) {
    auto veil = std::make_shared<Box>(Engine::kWidth, Engine::kHeight, Color{0.08f, 0.04f, 0.12f, 1});
    veil->name = std::move(name);
    veil->alpha = alpha;
    // The position is the screen's centre, so the veil covers the screen only with its anchor left
    // in the middle.
    veil->setPosition(kCentreX, kCentreY);
    // Returning true reports the touch as handled, which keeps it from what lies below.
    veil->onTouch = [](const TouchEvent&) { return true; };
    return veil;
}

ui::LabelSpec pageBoxSpec(std::string name, float x, float y, float width, float height) {
    ui::LabelSpec box{.name = std::move(name), .x = x, .y = y, .width = width, .height = height};
    asPanel(box);
    return box;
}

ui::ButtonSpec pageButtonSpec(std::string name, std::string caption, float x, float y, float width, float fontSize) {
    return {.name = std::move(name), .caption = std::move(caption), .x = x, .y = y, .width = width, .fontSize = fontSize,
            .tint = kPaleYellow, .textColor = kInk};
}

ui::ButtonSpec backButtonSpec(std::string name, const std::string& word, std::function<void()> onRelease) {
    // The caption gets its leading space here. Code that changes the word later has to pass it
    // through afterIcon() again, as InfoPage::setText() does.
    ui::ButtonSpec b = pageButtonSpec(std::move(name), afterIcon(word), kCentreX, 451, 120, 18);
    b.icon = kBackArrow;
    b.align = ui::Align::Left;
    b.onRelease = std::move(onRelease);
    return b;
}

std::string afterIcon(const std::string& word) { return std::string(" ").append(word); }

}  // namespace kal
