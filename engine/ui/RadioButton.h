#pragma once
#include <functional>
#include <optional>

#include "engine/ui/Widget.h"

namespace kal::ui {

struct RadioSpec {
    std::string name{};
    std::string theme = "theme_1";
    std::string caption{};  // to the right of the knob
    std::string group{};    // the toggle group; its first button starts marked
    float x = 0, y = 0;   // the top-left corner
    float width = 160;
    float height = 26;  // rows of radio buttons stand 27 points apart
    float fontSize = 0;
    std::optional<Color> textColor{};
    std::string frameGroup{};
    float alpha = 1;
    std::function<void()> onPress{};
};

// A radio button of an exclusive toggle group: touching it down marks it, unmarks
// the others of its group and plays slot 2.
class RadioButton : public Widget {
public:
    RadioButton(Toolkit& kit, const Theme& theme, const RadioSpec& spec);
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& text) override;
    void setTextColor(Color c) override;
    void dumpExtra(nlohmann::json& j) const override;

    bool isOn() const { return on_; }
    // Marks or unmarks this button alone; the toolkit keeps the group exclusive.
    void setOn(bool on);
    const std::string& group() const { return group_; }

    std::function<void()> onPress;

protected:
    bool handleTouch(const TouchEvent& ev) override;

private:
    std::shared_ptr<Image> knob_;
    std::shared_ptr<Caption> caption_;
    float captionSize_ = 0;
    std::string group_;
    bool on_ = false;
};

}  // namespace kal::ui
