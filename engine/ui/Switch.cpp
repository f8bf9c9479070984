#include "engine/ui/Switch.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "engine/Display.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toolkit.h"

namespace kal::ui {

namespace {
constexpr float kTapSlop = 6;  // points a finger may wander and still count as a tap
}

Switch::Switch(Toolkit& kit, const Theme& theme, const SwitchSpec& spec)
    : Widget(kit, theme, "switch", spec.name, spec.width, static_cast<float>(theme.record.frameSize), 0, 0),
      trackScale_(spec.trackScale > 0 ? spec.trackScale : 1),
      on_(spec.on) {
    onChange = spec.onChange;
    plate_ = std::make_shared<RoundRect>(
        kit.engine(),
        plateStyle(theme, width(), height(), spec));
    skin().insert(plate_);
    for (int i = 0; i < 2; ++i) {
        track_[i] = sheetImage(frames::kSwitchTrack + i);
        track_[i]->setScale(trackScale_);
        skin().insert(track_[i]);
    }
    knob_ = sheetImage(frames::kSwitchKnob);
    knob_->setScale(trackScale_);
    skin().insert(knob_);
    caption_ = makeCaption(spec.caption, spec.fontSize, pick(spec.textColor, theme.record.widgetText));
    captionSize_ = caption_->size();
    caption_->anchorX = 0;
    caption_->anchorY = 0.5f;
    skin().insert(caption_);
    layout();
}

float Switch::trackFrame() const { return static_cast<float>(theme_.record.frameSize) * trackScale_; }

float Switch::trackLeft() const { return std::max(0.f, width() - theme_.record.textMargin - 2 * trackFrame()); }

void Switch::layout() {
    const float fs = trackFrame();
    plate_->setSize(width(), height());
    float left = trackLeft();
    for (int i = 0; i < 2; ++i) {
        track_[i]->x = left + fs / 2 + i * fs;
        track_[i]->y = height() / 2;
        track_[i]->tint = on_ ? theme_.record.switchOn : Color{};
    }
    caption_->x = theme_.record.textMargin;
    caption_->y = height() / 2 + theme_.record.textOffsetY;
    fitCaption(*caption_, captionSize_, left - 2 * theme_.record.textMargin);
    if (!pressHeld()) placeKnob(left + fs / 2 + (on_ ? fs : 0));
    knob_->y = height() / 2;
}

void Switch::placeKnob(float centreX) {
    const float fs = trackFrame();
    float left = trackLeft();
    knob_->x = std::clamp(centreX, left + fs / 2, left + fs * 1.5f);
}

void Switch::setOn(bool on) {
    on_ = on;
    layout();
}

bool Switch::handleTouch(const TouchEvent& ev) {
    Vec2 p = toBox(ev.x, ev.y);
    switch (ev.phase) {
        case TouchPhase::Began:
            beginPress(ev.id);
            grab_ = p.x - knob_->x;
            dragged_ = false;
            return true;
        case TouchPhase::Moved:
            if (!pressedBy(ev.id)) return false;
            if (std::fabs(ev.x - ev.xStart) > kTapSlop) dragged_ = true;
            if (dragged_) placeKnob(p.x - grab_);
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!pressedBy(ev.id)) return false;
            endPress();
            const float fs = trackFrame();
            bool tapped = ev.phase == TouchPhase::Ended;
            bool next = dragged_ ? knob_->x > trackLeft() + fs : (tapped ? !on_ : on_);
            bool changed = next != on_;
            on_ = next;
            layout();
            if (changed) {
                // The game hears of the change first: a sound switch turned on then clicks,
                // one turned off does not.
                if (onChange) onChange(on_);
                playSound(kSoundSwitch);
            }
            return true;
        }
    }
    return true;
}

void Switch::resetPress() {
    endPress();
    layout();
}

void Switch::dumpExtra(nlohmann::json& j) const {
    Widget::dumpExtra(j);
    j["on"] = on_;
}

std::string Switch::caption() const { return caption_->text(); }
void Switch::setCaption(const std::string& text) {
    caption_->setText(text);
    layout();
}
void Switch::setTextColor(Color c) { caption_->setColor(c); }

}  // namespace kal::ui
