#pragma once
#include <functional>
#include <optional>

#include "engine/ui/Widget.h"

namespace kal::ui {

struct TextFieldSpec {
    std::string name{};
    std::string theme = "theme_1";
    std::string caption{};
    float x = 0, y = 0;  // the top-left corner
    float width = 200;
    float fontSize = 0;  // 0: the theme's default size
    std::optional<Color> textColor{};  // the theme's text field colour otherwise
    std::string frameGroup{};
    float alpha = 1;
    std::function<void()> onPress{};  // touch down
};

// A text field that only shows: its text is whatever the game sets, and it never asks
// the platform for a keyboard. While editing it shows the theme's cursor after the text.
class TextField : public Widget {
public:
    TextField(Toolkit& kit, const Theme& theme, const TextFieldSpec& spec);
    bool hasCaption() const override { return true; }
    std::string caption() const override { return text_; }
    void setCaption(const std::string& text) override;
    void setTextColor(Color c) override;
    void dumpExtra(nlohmann::json& j) const override;

    bool editing() const { return editing_; }
    void setEditing(bool on);

    std::function<void()> onPress;

protected:
    bool handleTouch(const TouchEvent& ev) override;
    void layout() override;

private:
    ThreeSlice frames_;
    std::shared_ptr<Caption> caption_;
    std::string text_;
    bool editing_ = false;
};

}  // namespace kal::ui
