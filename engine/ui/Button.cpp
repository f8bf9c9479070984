/*
 * Builds a push button from a three-part frame, an icon and a caption, and turns touches into
 * onPress and onRelease. Changes of caption, alignment, icon or pressed state all end in layout(),
 * which works out every position afresh from the current state. A press belongs to the touch id
 * that began it, and other touches' moves and ends are turned down.
 */
#include "engine/ui/Button.h"

#include "engine/Caption.h"
#include "engine/Display.h"
#include <nlohmann/json.hpp>


namespace kal::ui {

Button::Button(Toolkit& kit, const Theme& theme, const ButtonSpec& spec)
    : Widget(kit, theme, "button", spec.name, spec.width,
             spec.height > 0 ? spec.height : static_cast<float>(theme.record.frameSize), 0.5f, 0.5f),
      frames_(skin(), theme, frames::kButton, static_cast<float>(theme.record.frameSize),
              spec.height > 0 ? spec.height : static_cast<float>(theme.record.frameSize)),
      iconFrame_(spec.icon),
      align_(spec.align) {
    onPress = spec.onPress;
    onRelease = spec.onRelease;
    if (spec.tint) frames_.setTint(*spec.tint);
    // The image is made even for a button without an icon, from frame 1 and then hidden, so that
    // layout() and setIcon() can use icon_ without a null check.
    icon_ = iconImage(spec.icon > 0 ? spec.icon : 1, theme.record.buttonIconSize);
    icon_->anchorX = 0;
    icon_->anchorY = 0.5f;
    if (spec.icon <= 0) icon_->isVisible = false;
    skin().insert(icon_);
    caption_ = makeCaption(spec.caption, spec.fontSize, pick(spec.textColor, theme.record.buttonText));
    caption_->anchorY = 0.5f;
    // Kept from before the first layout: every later layout hands fitCaption this same size,
    // whatever the caption has been fitted to since.
    captionSize_ = caption_->size();
    skin().insert(caption_);
    // Must come last, because layout() uses both the icon and the caption.
    layout();
}

void Button::setCaption(const std::string& text) {
    caption_->setText(text);
    layout();
}

void Button::setAlign(Align a) {
    align_ = a;
    layout();
}

void Button::setIcon(int icon) {
    iconFrame_ = icon;
    if (icon > 0) icon_->source = theme_.icon(icon);
    icon_->isVisible = icon > 0 && theme_.icons;
    layout();
}

void Button::layout() {
    const auto& rec = theme_.record;
    frames_.layout(0, 0, width());
    // Icon and caption move by one unit on both axes while the button is held.
    float shift = pressed() ? 1.f : 0.f;
    float iconW = iconFrame_ > 0 ? rec.buttonIconSize : 0;
    // The caption gets what the margins and icon leave: width 100, margin 10 and icon 20 leave 60.
    // It is fitted before its width is read, as the placing below depends on the final width.
    fitCaption(*caption_, captionSize_, width() - 2 * rec.textMargin - iconW);
    float textW = caption_->width();
    float cy = height() / 2 + rec.textOffsetY + shift;
    float iconX = 0, textX = 0;
    switch (align_) {
        case Align::Left:
            iconX = rec.textMargin;
            textX = iconX + iconW;
            break;
        case Align::Right:
            iconX = width() - rec.textMargin - iconW;
            textX = iconX - textW;
            break;
        case Align::Center:
            // Icon and caption are centred as one block: with width 100, icon 20 and text 40, the
            // icon starts at 20 and the text at 40.
            iconX = (width() - iconW - textW) / 2;
            textX = iconX + iconW;
            break;
    }
    icon_->x = iconX + shift;
    icon_->y = cy;
    caption_->anchorX = 0;
    caption_->x = textX + shift;
    caption_->y = cy;
}

void Button::showPressed(bool down) {
    frames_.setFrames(down ? frames::kButtonPressed : frames::kButton);
    layout();
}

bool Button::handleTouch(const TouchEvent& ev) {
    switch (ev.phase) {
        case TouchPhase::Began:
            // The press is recorded before showPressed(), whose layout() reads pressed() to choose
            // the shift; the release below keeps the same order.
            beginPress(ev.id);
            showPressed(true);
            playSound(kSoundButton);
            if (onPress) onPress();
            return true;
        case TouchPhase::Moved:
            return pressedBy(ev.id);
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!pressedBy(ev.id)) return false;  // began elsewhere: not ours
            endPress();
            showPressed(false);
            // A cancelled touch was taken away (the window lost focus, the system claimed the
            // gesture): the player never let go on purpose, so nothing is done.
            if (ev.phase == TouchPhase::Cancelled) return true;
            playSound(kSoundRelease);
            auto act = onRelease;  // the game may rebuild this button from its handler
            // Nothing of the button is touched after this call, so the handler runs once the press
            // is fully undone.
            if (act) act();
            return true;
        }
    }
    return true;
}

// Drops a press without sound or onRelease; with none held it returns early and spares a layout.
void Button::resetPress() {
    if (!pressed()) return;
    endPress();
    showPressed(false);
}

void Button::dumpExtra(nlohmann::json& j) const {
    Widget::dumpExtra(j);
    j["pressed"] = pressed();
}

std::string Button::caption() const { return caption_->text(); }
void Button::setTextColor(Color c) { caption_->setColor(c); }

}  // namespace kal::ui
