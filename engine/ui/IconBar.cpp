/*
 * Shows a row of icons in equal slots with a marker on the selected one. Two slot numbers counted
 * from 1, with 0 for none, hold the state: selected_ places the marker and held_ shrinks an icon.
 * Touch down sets both, the end of that touch clears only held_, and layout() turns them into
 * positions and scales, so it has to follow every change.
 */
#include "engine/ui/IconBar.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Display.h"
#include "engine/ui/Toolkit.h"

namespace kal::ui {

namespace {
constexpr float kPressedScale = 0.85f;
// Gap between the marker and each edge of its slot: a slot 64 wide gets a marker 60 wide.
constexpr float kMarkerInset = 2;
}  // namespace

namespace {
// The bar's border and its marker: rounded boxes with one plain outline.
RoundRectStyle plainBox(float radius, float lineWidth, Color fill, Color stroke) {
    RoundRectStyle s;
    s.radius = radius;
    s.lineWidth = lineWidth;
    s.fill = fill;
    s.edge = Edge::Plain;
    s.stroke = stroke;
    return s;
}
}  // namespace

IconBar::IconBar(Toolkit& kit, const Theme& theme, const IconBarSpec& spec)
    : Widget(kit, theme, "iconbar", spec.name, spec.width,
             spec.height > 0 ? spec.height : static_cast<float>(theme.record.frameSize), 0, 0),
      iconSize_(spec.iconSize),
      selected_(spec.selected) {
    onPress = spec.onPress;
    border_ = std::make_shared<RoundRect>(
        kit.engine(), plainBox(spec.borderRadius, spec.borderWidth, spec.borderFill, spec.borderStroke));
    skin().insert(border_);
    marker_ = std::make_shared<RoundRect>(
        kit.engine(), plainBox(spec.markerRadius, spec.markerWidth, spec.markerFill, spec.markerStroke));
    marker_->name = "marker";
    skin().insert(marker_);
    for (int frame : spec.icons) {
        auto icon = iconImage(frame, iconSize_);
        icon->file = "icon " + std::to_string(frame);
        icons_.push_back(icon);
        skin().insert(icon);
    }
    // Checked only after the icons are in, since slotCount() counts them. A starting slot out of
    // range falls back to the first, or to 0 on an empty bar.
    if (selected_ < 1 || selected_ > slotCount()) selected_ = icons_.empty() ? 0 : 1;
    layout();
}

// An empty bar counts as one slot of full width, which avoids dividing by zero.
float IconBar::slotWidth() const { return icons_.empty() ? width() : width() / static_cast<float>(icons_.size()); }

void IconBar::layout() {
    border_->setSize(width(), height());
    float sw = slotWidth();
    for (size_t i = 0; i < icons_.size(); ++i) {
        // Icons sit at slot centres: in a 320 wide bar with five icons a slot is 64, so the second
        // icon is at 96.
        icons_[i]->x = sw * (static_cast<float>(i) + 0.5f);
        icons_[i]->y = height() / 2;
        icons_[i]->setScale(static_cast<int>(i) + 1 == held_ ? kPressedScale : 1.f);
    }
    marker_->isVisible = selected_ > 0;
    // Held at zero so that a slot narrower than both insets doesn't give a negative size.
    marker_->setSize(std::max(0.f, sw - 2 * kMarkerInset), std::max(0.f, height() - 2 * kMarkerInset));
    // Slot 3 with slots of 64 puts the marker's left edge at 2 * 64 + 2 = 130.
    marker_->x = sw * static_cast<float>(std::max(0, selected_ - 1)) + kMarkerInset;
    marker_->y = kMarkerInset;
}

void IconBar::select(int slot) {
    if (slot < 1 || slot > slotCount()) return;
    selected_ = slot;
    layout();
}

bool IconBar::handleTouch(const TouchEvent& ev) {
    switch (ev.phase) {
        case TouchPhase::Began: {
            // Leaves before the clamp below, whose upper bound of 0 would lie under its lower
            // bound of 1.
            if (icons_.empty()) return true;
            Vec2 p = toBox(ev.x, ev.y);
            // With five slots of 64, x = 130 gives slot 3; x = 320, right on the edge, would give
            // 6 and is clamped to 5.
            int slot = std::clamp(static_cast<int>(std::floor(p.x / slotWidth())) + 1, 1, slotCount());
            beginPress(ev.id);
            selected_ = held_ = slot;
            layout();
            playSound(kSoundSwitch);
            if (onPress) onPress(slot);
            return true;
        }
        // Sliding to another icon changes nothing: the slot was settled at touch down.
        case TouchPhase::Moved:
            return pressedBy(ev.id);
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!pressedBy(ev.id)) return false;
            // End and cancel are treated alike, because the choice was already reported at touch
            // down; selected_ stays as it is.
            resetPress();
            return true;
    }
    return true;
}

void IconBar::resetPress() {
    endPress();
    held_ = 0;
    layout();
}

void IconBar::dumpExtra(nlohmann::json& j) const {
    Widget::dumpExtra(j);
    j["selected"] = selected_;
    j["held"] = held_;
}

}  // namespace kal::ui
