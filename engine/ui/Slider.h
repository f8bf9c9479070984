#pragma once
#include <functional>

#include "engine/ui/Widget.h"

namespace kal::ui {

struct SliderSpec {
    std::string name{};
    std::string theme = "theme_5";
    float x = 0, y = 0;  // the top-left corner
    float width = 200;
    int minimum = 0, maximum = 100, step = 1;
    int value = 0;
    float fontSize = 0;  // of the value bubble; 0: the theme's default size
    // Above the knob by default; beside it, on the side with more track, where a label
    // right above the slider must stay readable while the finger drags.
    bool bubbleBeside = false;
    std::string frameGroup{};
    float alpha = 1;
    std::function<void(int value)> onChange{};   // every change of value while the finger is down
    std::function<void(int value)> onRelease{};  // every release, changed or not
};

// A horizontal slider: a track, a knob and, while the finger is down, a bubble above
// the knob showing the value. A touch anywhere on it sets the value there at once.
class Slider : public Widget {
public:
    Slider(Toolkit& kit, const Theme& theme, const SliderSpec& spec);
    int value() const { return value_; }
    // Moves the knob without sound or callbacks.
    void setValue(int v);
    bool dragging() const { return pressHeld(); }
    void dumpExtra(nlohmann::json& j) const override;

    std::function<void(int)> onChange, onRelease;

protected:
    bool handleTouch(const TouchEvent& ev) override;
    void resetPress() override;
    void layout() override;

private:
    int valueAt(float boxX) const;
    void follow(float boxX);
    int clampStep(int v) const;
    ThreeSlice track_;
    std::shared_ptr<Image> knob_;
    std::shared_ptr<Group> bubble_;
    std::unique_ptr<ThreeSlice> bubbleFrames_;
    std::shared_ptr<Caption> bubbleText_;
    int min_, max_, step_, value_;
    int pressValue_ = 0;  // the value when the press began: a cancel releases only a change
    bool bubbleBeside_ = false;
};

}  // namespace kal::ui
