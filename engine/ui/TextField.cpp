#include "engine/ui/TextField.h"

#include "engine/Caption.h"
#include <nlohmann/json.hpp>


namespace kal::ui {

TextField::TextField(Toolkit& kit, const Theme& theme, const TextFieldSpec& spec)
    : Widget(kit, theme, "textfield", spec.name, spec.width, static_cast<float>(theme.record.frameSize), 0, 0),
      frames_(skin(), theme, frames::kTextField, static_cast<float>(theme.record.frameSize),
              static_cast<float>(theme.record.frameSize)),
      text_(spec.caption) {
    onPress = spec.onPress;
    caption_ = makeCaption(text_, spec.fontSize, pick(spec.textColor, theme.record.textFieldText));
    caption_->anchorX = 0;
    caption_->anchorY = 0.5f;
    skin().insert(caption_);
    layout();
}

void TextField::setCaption(const std::string& text) {
    text_ = text;
    caption_->setText(editing_ ? text_ + theme_.record.cursor : text_);
}

void TextField::setEditing(bool on) {
    editing_ = on;
    setCaption(text_);
}

void TextField::layout() {
    frames_.layout(0, 0, width());
    caption_->x = theme_.record.textFieldMargin;
    caption_->y = height() / 2 + theme_.record.textOffsetY;
}

bool TextField::handleTouch(const TouchEvent& ev) {
    if (ev.phase == TouchPhase::Began && onPress) onPress();
    return true;
}

void TextField::dumpExtra(nlohmann::json& j) const {
    Widget::dumpExtra(j);
    j["editing"] = editing_;
}

void TextField::setTextColor(Color c) { caption_->setColor(c); }

}  // namespace kal::ui
