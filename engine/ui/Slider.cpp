#include "engine/ui/Slider.h"

#include "engine/Caption.h"
#include "engine/Display.h"
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>


namespace kal::ui {

namespace {
constexpr float kBubbleHeight = 30, kBubbleGap = 2, kBubbleDrop = 4;
}

Slider::Slider(Toolkit& kit, const Theme& theme, const SliderSpec& spec)
    : Widget(kit, theme, "slider", spec.name, spec.width, static_cast<float>(theme.record.frameSize), 0, 0),
      track_(skin(), theme, frames::kSliderTrack, static_cast<float>(theme.record.frameSize),
             static_cast<float>(theme.record.frameSize)),
      min_(std::min(spec.minimum, spec.maximum)),
      max_(std::max(spec.minimum, spec.maximum)),
      step_(std::max(1, spec.step)),
      value_(0),
      bubbleBeside_(spec.bubbleBeside) {
    onChange = spec.onChange;
    onRelease = spec.onRelease;
    knob_ = sheetImage(frames::kSliderKnob);
    skin().insert(knob_);
    bubble_ = std::make_shared<Group>();
    bubble_->name = "bubble";
    bubbleFrames_ = std::make_unique<ThreeSlice>(*bubble_, theme, frames::kBubble, kBubbleHeight, kBubbleHeight);
    bubbleText_ = makeCaption("", spec.fontSize, theme.record.bubbleText);
    bubbleText_->anchorX = bubbleText_->anchorY = 0.5f;
    bubble_->insert(bubbleText_);
    bubble_->isVisible = false;
    skin().insert(bubble_);
    value_ = clampStep(spec.value);
    layout();
}

int Slider::clampStep(int v) const {
    v = std::clamp(v, min_, max_);
    return min_ + (v - min_) / step_ * step_;
}

void Slider::setValue(int v) {
    value_ = clampStep(v);
    layout();
}

int Slider::valueAt(float boxX) const {
    float half = theme_.record.frameSize / 2.f;
    float span = width() - 2 * half;
    if (span <= 0 || max_ == min_) return min_;
    float t = std::clamp((boxX - half) / span, 0.f, 1.f);
    int steps = static_cast<int>(std::lround(t * (max_ - min_) / step_));
    return clampStep(min_ + steps * step_);
}

void Slider::layout() {
    float fs = static_cast<float>(theme_.record.frameSize);
    track_.layout(0, 0, width());
    float t = max_ > min_ ? static_cast<float>(value_ - min_) / (max_ - min_) : 0.f;
    float cx = fs / 2 + t * (width() - fs);
    knob_->x = cx;
    knob_->y = height() / 2;
    bubbleText_->setText(std::to_string(value_));
    float bw = std::max(2 * kBubbleHeight, bubbleText_->width() + 24);
    bubbleFrames_->layout(-bw / 2, 0, bw);
    bubbleText_->x = 0;
    bubbleText_->y = kBubbleHeight / 2 + theme_.record.textOffsetY;
    if (bubbleBeside_) {
        const float off = fs / 2 + kBubbleGap + bw / 2;
        bubble_->x = t <= 0.5f ? cx + off : cx - off;
        // A little low of the knob's middle, to keep clear of text sitting right on the track.
        bubble_->y = (height() - kBubbleHeight) / 2 + kBubbleDrop;
    } else {
        bubble_->x = cx;
        bubble_->y = -kBubbleHeight - kBubbleGap;
    }
}

void Slider::follow(float boxX) {
    int v = valueAt(boxX);
    if (v == value_) return;
    value_ = v;
    layout();
    playSound(kSoundTick);
    if (onChange) onChange(value_);
}

bool Slider::handleTouch(const TouchEvent& ev) {
    Vec2 p = toBox(ev.x, ev.y);
    switch (ev.phase) {
        case TouchPhase::Began:
            // A finger taking over a drag keeps the value it started from, so that a change
            // the first finger made is still reported when the press ends.
            if (!pressHeld()) pressValue_ = value_;
            beginPress(ev.id);
            bubble_->isVisible = true;
            follow(p.x);
            return true;
        case TouchPhase::Moved:
            if (!pressedBy(ev.id)) return false;
            follow(p.x);
            return true;
        case TouchPhase::Ended:
            if (!pressedBy(ev.id)) return false;
            follow(p.x);
            endPress();
            bubble_->isVisible = false;
            if (onRelease) onRelease(value_);
            return true;
        case TouchPhase::Cancelled:
            // A press cut short or ending out of sight: its point means nothing, but the
            // value it showed on the way stands, so what it feeds agrees with the label.
            if (!pressedBy(ev.id)) return false;
            endPress();
            bubble_->isVisible = false;
            if (value_ != pressValue_ && onRelease) onRelease(value_);
            return true;
    }
    return true;
}

void Slider::resetPress() {
    endPress();
    bubble_->isVisible = false;
}

void Slider::dumpExtra(nlohmann::json& j) const {
    Widget::dumpExtra(j);
    j["value"] = value_;
    j["range"] = {min_, max_, step_};
}

}  // namespace kal::ui
