#include "engine/ui/RadioButton.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "engine/Display.h"
#include "engine/ui/Toolkit.h"

namespace kal::ui {

RadioButton::RadioButton(Toolkit& kit, const Theme& theme, const RadioSpec& spec)
    : Widget(kit, theme, "radio", spec.name, spec.width, spec.height, 0, 0), group_(spec.group) {
    onPress = spec.onPress;
    // The knob's frame is drawn whole, centred on a square the height of the row.
    knob_ = sheetImage(frames::kRadioOff);
    knob_->x = height() / 2;
    knob_->y = height() / 2;
    float fs = static_cast<float>(theme.record.frameSize);
    knob_->width = knob_->height = std::min(fs, height() * 1.3f);
    skin().insert(knob_);
    caption_ = makeCaption(spec.caption, spec.fontSize, pick(spec.textColor, theme.record.widgetText));
    caption_->anchorX = 0;
    caption_->anchorY = 0.5f;
    caption_->x = height() + theme.record.textMargin;
    caption_->y = height() / 2 + theme.record.textOffsetY;
    captionSize_ = caption_->size();
    skin().insert(caption_);
    fitCaption(*caption_, captionSize_, width() - caption_->x);
}

void RadioButton::setOn(bool on) {
    on_ = on;
    knob_->source = theme_.frame(on ? frames::kRadioOn : frames::kRadioOff);
}

bool RadioButton::handleTouch(const TouchEvent& ev) {
    if (ev.phase != TouchPhase::Began) return true;
    kit_.mark(*this);
    playSound(kSoundRelease);
    if (onPress) onPress();
    return true;
}

void RadioButton::dumpExtra(nlohmann::json& j) const {
    Widget::dumpExtra(j);
    j["on"] = on_;
    j["group"] = group_;
}

std::string RadioButton::caption() const { return caption_->text(); }
void RadioButton::setCaption(const std::string& text) {
    caption_->setText(text);
    fitCaption(*caption_, captionSize_, width() - caption_->x);
}
void RadioButton::setTextColor(Color c) { caption_->setColor(c); }

}  // namespace kal::ui
