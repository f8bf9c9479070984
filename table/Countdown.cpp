/*
 * Runs a tap-started seconds counter drawn as a number inside a ring of dots. set() loads and
 * resets it, start() arms a one-second timer, and each tick() arms the next until zero, where
 * sound and vibration mark the end.
 */
#include "table/Countdown.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TextStyles.h"

namespace kal {

namespace {
constexpr Color kLit{1.f, 0.93f, 0.55f, 1.f}, kOut{1.f, 1.f, 1.f, 0.25f};
constexpr float kPi = 3.14159265358979f;
}  // namespace

void Countdown::create(Group& layer) {
    group = std::make_shared<Group>();
    group->name = "countdown";
    group->setPosition(kX, kY);
    // An unseen square over the ring takes the tap that starts it.
    auto pad = std::make_shared<Box>(kTouchSize, kTouchSize, Color{0, 0, 0, 0});
    pad->name = "countdownPad";
    pad->onTouch = [this](const TouchEvent& t) {
        if (t.phase == TouchPhase::Began && shown() && !running_) start();
        return true;
    };
    group->insert(pad);
    for (int i = 0; i < kDots; ++i) {
        // Clockwise from the top, each dash along the ring.
        const float a = 2 * kPi * static_cast<float>(i) / kDots;
        auto dot = std::make_shared<Box>(3, 6, kLit);
        // Screen y grows downward, hence the minus: dot 0 sits at the top, and dot 6 (a quarter
        // turn) at the right, turned 90 degrees.
        dot->setPosition(kRadius * std::sin(a), -kRadius * std::cos(a));
        dot->rotation = 360.f * static_cast<float>(i) / kDots;
        group->insert(dot);
        dots_.push_back(dot);
    }
    label_ = makeNameTag(game_.text, "", 0, 0);
    label_->name = "countdownSeconds";
    group->insert(label_);
    group->alpha = 0;
    layer.insert(group);
}

void Countdown::set(int seconds) {
    // A tick still pending from the previous count would otherwise take a second off the new one.
    game_.engine.cancelTimer(tick_);
    tick_ = {};
    running_ = false;
    total_ = left_ = seconds > 0 ? seconds : 0;
    if (!group) return;
    group->alpha = shown() ? 1.f : 0.f;
    paint();
}

void Countdown::start() {
    // A finished count stays shown at 0, and further taps do nothing until set() loads a new one.
    if (!shown() || running_ || left_ == 0) return;
    running_ = true;
    tick_ = game_.engine.after(1000, [this] { tick(); }, owner_);
}

void Countdown::tick() {
    --left_;
    paint();
    if (left_ > 0) {
        tick_ = game_.engine.after(1000, [this] { tick(); }, owner_);
        return;
    }
    running_ = false;
    tick_ = {};
    game_.engine.playSound(kEndSound);
    game_.engine.platform().vibrate(kEndBuzzMs);
}

void Countdown::paint() {
    if (!label_) return;
    label_->setText(shown() ? std::to_string(left_) : "");
    // Dots go out clockwise from the top as the seconds pass.
    const int lit = total_ > 0 ? (left_ * kDots + total_ - 1) / total_ : 0;
    for (int i = 0; i < kDots; ++i) dots_[static_cast<size_t>(i)]->tint = i >= kDots - lit ? kLit : kOut;
}

void Countdown::dumpInto(nlohmann::json& state) const {
    state["countdown"] = shown() ? nlohmann::json(left_) : nlohmann::json(nullptr);
    state["countdownRunning"] = running_;
}

}  // namespace kal
