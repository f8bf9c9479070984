/*
 * Gives widgets their common ground: an anchored box, a skin group for the drawn parts, touch
 * handling, captions and pictures from the theme's sheets. Touches enter through onTouch and go on
 * to handleTouch only while the widget is enabled. The constructor and setSize both keep the
 * skin's origin at the box's top-left corner, and toBox inverts the skin's transform, so parts and
 * touch points share one set of coordinates. ThreeSlice draws stretchable bars from the same
 * sheet.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/ui/Toolkit.h"

namespace kal::ui {

Widget::Widget(Toolkit& kit, const Theme& theme, const char* kind, std::string widgetName, float width, float height,
               float ax, float ay)
    : kit_(kit), theme_(theme), kind_(kind), width_(width), height_(height), skin_(std::make_shared<Group>()) {
    name = std::move(widgetName);
    anchorX = ax;
    anchorY = ay;
    // A 200 by 40 box anchored at 0.5, 0.5 puts the skin at -100, -20, the corner localBounds()
    // gives too.
    skin_->x = -anchorX * width_;
    skin_->y = -anchorY * height_;
    insert(skin_);
    onTouch = [this](const TouchEvent& ev) {
        if (!enabled_) return true;  // swallowed: no sound, nothing for the game
        return handleTouch(ev);
    };
}

Rect Widget::localBounds() const { return {-anchorX * width_, -anchorY * height_, (1 - anchorX) * width_, (1 - anchorY) * height_}; }

void Widget::dumpExtra(nlohmann::json& j) const {
    j["enabled"] = enabled_;
    j["theme"] = theme_.record.name;
    if (hasCaption()) j["text"] = caption();
    if (!frameGroup_.empty()) j["frameGroup"] = frameGroup_;
}

void Widget::setEnabled(bool on) {
    // A repeated call stops here, so resetPress() runs only on the change from enabled to
    // disabled.
    if (on == enabled_) return;
    enabled_ = on;
    skin_->alpha = on ? 1.f : theme_.record.disabledAlpha;
    if (!on) resetPress();
}

void Widget::setSize(float w, float h) {
    width_ = w;
    height_ = h;
    skin_->x = -anchorX * width_;
    skin_->y = -anchorY * height_;
    // Comes last, since the parts are laid out from the new size.
    layout();
}

void Widget::playSound(int slot) {
    // Slot 0 of the array is unused. A slot in range whose path is empty plays the button sound
    // instead.
    if (slot < 1 || slot > 5) return;
    engine().playSound(theme_.sounds[slot].empty() ? std::string("snd_button.mp3") : theme_.sounds[slot]);
}

// shared_from_this needs a widget already owned by a shared_ptr, so this cannot be called from a
// constructor.
void Widget::takeFocus(int touchId) { engine().touch().setFocus(shared_from_this(), touchId); }

Engine& Widget::engine() const { return kit_.engine(); }

Vec2 Widget::toBox(float sx, float sy) const {
    Affine m = skin_->worldTransform();
    // A widget scaled to nothing has no inverse; its touches read as 0, 0.
    if (!m.invertible()) return {0, 0};
    return m.inverse().apply({sx, sy});
}

std::shared_ptr<Caption> Widget::makeCaption(const std::string& text, float size, Color color) {
    auto c = std::make_shared<Caption>(engine(), theme_.fontFile(), size > 0 ? size : theme_.record.defaultFontSize,
                                       text, color);
    return c;
}

void Widget::fitCaption(Caption& caption, float size, float room) {
    // Starting from the full size lets a caption shrunk earlier grow back once its text is
    // shorter. At size 20, a width of 120 in a room of 100 tries 16.67 next; a width of 100.5
    // tries 19.67 rather than 19.9. A room of 0 or less leaves the size alone.
    caption.setSize(size);
    // Fonts come in whole pixels, so a size scaled to the room can round back to one a
    // hair too wide: each try is at least a third of a point smaller than the last.
    for (int i = 0; i < 8 && room > 0 && caption.width() > room; ++i)
        caption.setSize(std::min(caption.size() * room / caption.width(), caption.size() - 1.f / 3));
}

std::shared_ptr<Image> Widget::sheetImage(int frame) const {
    float s = static_cast<float>(theme_.record.frameSize);
    return std::make_shared<Image>(theme_.widgets, theme_.frame(frame), s, s, std::string());
}

std::shared_ptr<Image> Widget::iconImage(int icon, float size) const {
    auto img = std::make_shared<Image>(theme_.icons, theme_.icon(icon), size, size, std::string());
    // Without its sheet an icon would be a solid square: leave it out instead.
    if (!theme_.icons) img->isVisible = false;
    return img;
}

ThreeSlice::ThreeSlice(Group& parent, const Theme& theme, int firstFrame, float capWidth, float height)
    : theme_(theme), cap_(capWidth), height_(height) {
    for (auto& p : parts_) {
        p = std::make_shared<Image>();
        // Anchored at the top left, so layout() can give left edges directly.
        p->anchorX = p->anchorY = 0;
        p->texture = theme.widgets;
        p->height = height;
        parent.insert(p);
    }
    setFrames(firstFrame);
}

void ThreeSlice::setFrames(int first) {
    // Each source is set afresh, so the trimming below does not add up over repeated calls.
    for (int i = 0; i < 3; ++i) parts_[i]->source = theme_.frame(first + i);
    // The middle is uniform across: keep its samples off the neighbouring frames.
    parts_[1]->source.x += 1;
    // Two less in width, with the start moved by one, leaves out one column at each side.
    parts_[1]->source.w -= 2;
}

void ThreeSlice::layout(float left, float top, float width) {
    // With caps of 40, a width of 200 gives 40, 120, 40; a width of 60 squeezes the caps to 30
    // each and leaves the middle empty, so they do not overlap.
    float cap = std::min(cap_, width / 2);
    parts_[0]->x = left;
    parts_[0]->width = cap;
    parts_[1]->x = left + cap;
    parts_[1]->width = std::max(0.f, width - 2 * cap);
    parts_[2]->x = left + width - cap;
    parts_[2]->width = cap;
    for (auto& p : parts_) {
        p->y = top;
        p->height = height_;
    }
}

void ThreeSlice::setTint(Color c) {
    for (auto& p : parts_) p->tint = c;
}

}  // namespace kal::ui
