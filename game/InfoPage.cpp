/*
 * Shows a full-screen page of headings and body lines that can be dragged when it is too long for
 * its box. build() only adds a hidden group and keeps the words; the first open() runs fill(),
 * which makes the widgets, and later openings reuse them. The group's alpha is the open state.
 * scrollTo() alone moves the lines and decides which of them show, so open(), setText() and the
 * drag handler go through it. build() has to come first, since open() does nothing without a
 * group. The helpers at the end turn translated texts into lines.
 */
#include "game/InfoPage.h"

#include <algorithm>

#include "engine/Caption.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Touch.h"
#include "game/Game.h"
#include "game/PageSpecs.h"
#include "game/Panels.h"

namespace kal {

// The header's extern declaration gives this constant external linkage; a const pointer at
// namespace scope would otherwise be local to this file.
const char* const kGameVersion = KALOVRA_VERSION;

namespace {
const Color kInk{0, 0, 0, 1};
}  // namespace

void InfoPage::build(Group& into, const std::string& name, const std::string& title, const std::vector<InfoLine>& text) {
    group = addHiddenPage(into, name);
    title_ = title;
    text_ = text;
    back_ = game_.words.get("help.back");
    filled_ = false;
    // The page is filled when it first opens; its heading font, which nothing else uses,
    // is opened now, so that a broken one is told at start like every other asset.
    Caption probe(game_.engine, kHeadingFont, kHeadingSize, "A", kInk);
}

void InfoPage::fill() {
    // Filling twice would put a second set of widgets under the same names, so only the first call
    // after build() does the work.
    if (filled_ || !group) return;
    filled_ = true;
    auto& ui = game_.ui;
    const std::string& name = group->name;

    // The veil dims the game behind and swallows every touch that misses the page's controls.
    group->insert(makePageVeil(name + "Veil", 0.85f));
    heading_ = addPageBar(ui, game_.text, *group, name + "Bar", name + "Title", title_);
    ui.newLabel(*group, pageBoxSpec(name + "Box", kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight));

    content = std::make_shared<Group>();
    content->name = name + "Lines";
    group->insert(content);
    fillLines();

    // Over the lines, so a drag anywhere in the box scrolls them.
    dragArea_ = std::make_shared<Box>(kBoxWidth, kBoxHeight, Color{0, 0, 0, 0});
    dragArea_->name = name + "Scroll";
    dragArea_->anchorX = dragArea_->anchorY = 0;
    dragArea_->setPosition(kBoxLeft, kBoxTop);
    // The handler holds a bare this, so the page must outlive its drag box.
    dragArea_->onTouch = [this](const TouchEvent& ev) { return touchBox(ev); };
    group->insert(dragArea_);
    // Besides resetting the offset, this hides the lines that start below the box.
    scrollTo(0);

    ui.newButton(*group, backButtonSpec(name + "Back", back_, [this] { close(); }));
}

// Lays the lines out from y 58 down: a body line takes 19 points, a heading 21, and a later
// heading has 8 more above it. Positions are for scroll 0; scrollTo() shifts the whole group
// instead of each line.
void InfoPage::fillLines() {
    Engine& e = game_.engine;
    content->clear();
    lines.clear();
    float y = kBoxTop + 10;
    for (size_t i = 0; i < text_.size(); ++i) {
        const bool head = text_[i].style == InfoLine::Style::Heading;
        if (head && i > 0) y += kHeadingGap;
        auto cap = std::make_shared<Caption>(e, head ? kHeadingFont : kBodyFont, head ? kHeadingSize : kBodySize,
                                             text_[i].text, kPanelText);
        cap->anchorX = 0;
        cap->anchorY = 0;
        cap->setPosition(kTextLeft, y);
        content->insert(cap);
        lines.push_back(cap);
        y += kLinePitch + (head ? 2 : 0);
    }
    // One heading and 20 body lines end at y 58 + 21 + 380 = 459, so the page scrolls by 459 + 8 -
    // 420 = 47. A short text gives 0, which keeps the clamp in scrollTo() valid.
    maxScroll_ = std::max(0.f, y + 8 - (kBoxTop + kBoxHeight));
}

void InfoPage::setText(const std::string& title, const std::vector<InfoLine>& text) {
    title_ = title;
    text_ = text;
    back_ = game_.words.get("help.back");
    // Before the first opening there are no widgets to change; fill() will use the words just
    // stored.
    if (!filled_) return;
    heading_->setText(title);
    if (auto back = game_.ui.get(group->name + "Back")) back->setCaption(afterIcon(back_));
    fillLines();
    scrollTo(0);
}

bool InfoPage::isOpen() const { return group && group->alpha > 0; }

void InfoPage::open() {
    if (!group) return;
    // Has to precede scrollTo(), which returns at once while there is no content group.
    fill();
    scrollTo(0);
    if (Group* parent = group->parent()) parent->insert(group);  // over whatever was put on top since
    group->alpha = 1;
    game_.engine.console().log(group->name + " open");
}

void InfoPage::close() {
    // Closing a closed page stops here, so onClose runs once for each opening.
    if (!isOpen()) return;
    group->alpha = 0;
    // Forgets a drag still under way, so its later moves no longer scroll.
    dragTouch_.reset();
    game_.engine.console().log(group->name + " closed");
    if (onClose) onClose();
}

void InfoPage::scrollTo(float s) {
    if (!content) return;
    scroll_ = std::clamp(s, 0.f, maxScroll_);
    content->y = -scroll_;
    // Nothing clips a group, so a line shows only while the whole of it lies in the box.
    for (const auto& line : lines) {
        // A line's y stays as laid out, so the scroll is taken off here to get its place on the
        // page. The line at y 58 shows up to scroll 8 and is hidden at 9, when its top is at 49,
        // above the limit of 50.
        const float top = line->y - scroll_;
        line->isVisible = top >= kBoxTop + 2 && top + kLinePitch <= kBoxTop + kBoxHeight - 2;
    }
}

bool InfoPage::touchBox(const TouchEvent& ev) {
    switch (ev.phase) {
        case TouchPhase::Began:
            // The newest touch takes over the drag; moves of an earlier finger no longer match the
            // id.
            dragTouch_ = ev.id;
            dragFromY_ = ev.y;
            dragFromScroll_ = scroll_;
            game_.engine.touch().setFocus(dragArea_, ev.id);
            return true;
        case TouchPhase::Moved:
            // Measured from where the drag began, not from the last move, so clamping at either
            // end loses nothing. A finger that moves up 30 points from scroll 10 asks for scroll
            // 40.
            if (dragTouch_ == ev.id) scrollTo(dragFromScroll_ - (ev.y - dragFromY_));
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (dragTouch_ == ev.id) {
                dragTouch_.reset();
                game_.engine.touch().clearFocus(ev.id);
            }
            return true;
    }
    return true;
}

namespace {
// Each section is a heading and a paragraph whose lines the texts break with \n.
std::vector<InfoLine> sections(const Texts& words, std::initializer_list<const char*> names, const char* prefix,
                               const std::string& version = {}) {
    using S = InfoLine::Style;
    std::vector<InfoLine> out;
    for (const char* section : names) {
        const std::string key = std::string(prefix) + "." + section;
        // The version is offered to every heading, and get() uses it only where the text has
        // {version}.
        out.push_back({S::Heading, words.get(key + ".head", {{"version", version}})});
        const std::string text = words.get(key + ".text");
        // Runs until no line break is left, so an empty text still gives one empty line, and a
        // break at the very end gives an empty last line.
        for (size_t from = 0;;) {
            const size_t nl = text.find('\n', from);
            out.push_back({S::Body, text.substr(from, nl == std::string::npos ? std::string::npos : nl - from)});
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
    }
    return out;
}
}  // namespace

std::vector<InfoLine> helpLines(const Texts& words) { return sections(words, {"spin", "turn", "players", "party"}, "help"); }

std::vector<InfoLine> aboutLines(const Texts& words) {
    return sections(words, {"game", "keys", "fonts", "licence"}, "about", kGameVersion);
}

}  // namespace kal
