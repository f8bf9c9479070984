#pragma once
#include <functional>
#include <optional>

#include "engine/ui/RoundRect.h"
#include "engine/ui/Widget.h"

namespace kal::ui {

struct SwitchSpec {
    std::string name{};
    std::string theme = "theme_1";
    std::string caption{};  // to the left of the track
    float x = 0, y = 0;   // the top-left corner
    float width = 134;
    float fontSize = 0;
    std::optional<Color> textColor{};
    // The track and knob drawn smaller than the theme's frames, leaving the caption
    // more of a narrow switch; the switch stays as tall to the finger.
    float trackScale = 1;
    bool on = false;
    Edge edge = Edge::None;  // an outline around the whole switch
    float cornerRadius = 4;
    float lineWidth = 1;
    Color fill{1, 1, 1, 0};
    Color stroke{0, 0, 0, 1};
    std::string frameGroup{};
    float alpha = 1;
    std::function<void(bool on)> onChange{};  // after the knob settled in a new state
};

// A two-state switch: a two-frame track with a knob that follows the finger and
// settles at the nearer end (a tap without a drag flips it). It plays slot 5 when
// its state changes.
class Switch : public Widget {
public:
    Switch(Toolkit& kit, const Theme& theme, const SwitchSpec& spec);
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& text) override;
    void setTextColor(Color c) override;
    void dumpExtra(nlohmann::json& j) const override;

    bool isOn() const { return on_; }
    // Sets the state without sound or callback.
    void setOn(bool on);

    std::function<void(bool)> onChange;

protected:
    bool handleTouch(const TouchEvent& ev) override;
    void resetPress() override;
    void layout() override;

private:
    float trackLeft() const;
    float trackFrame() const;
    void placeKnob(float centreX);
    std::shared_ptr<RoundRect> plate_;
    std::shared_ptr<Image> track_[2];
    std::shared_ptr<Image> knob_;
    std::shared_ptr<Caption> caption_;
    float captionSize_ = 0;
    float trackScale_ = 1;
    bool on_;
    float grab_ = 0;  // finger minus knob centre at touch down
    bool dragged_ = false;
};

}  // namespace kal::ui
