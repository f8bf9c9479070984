#pragma once
#include <functional>
#include <optional>

#include "engine/ui/Widget.h"

namespace kal::ui {

struct ButtonSpec {
    std::string name{};
    std::string theme = "theme_5";
    std::string caption{};
    float x = 0, y = 0;  // the centre
    float width = 100;
    float height = 0;    // 0: the theme's frame size
    float fontSize = 0;  // 0: the theme's default size
    int icon = 0;        // icon-sheet frame beside the caption; 0: none
    Align align = Align::Center;
    std::optional<Color> tint{};       // multiplies the frame images
    std::optional<Color> textColor{};  // the theme's button text colour otherwise
    std::string frameGroup{};
    float alpha = 1;
    std::function<void()> onPress{};    // touch down
    std::function<void()> onRelease{};  // the touch that began on it ends, wherever it is (not on a cancel)
};

// A push button: three frames with the middle stretched, a caption and an icon.
// It plays slot 1 on touch down and slot 2 when that touch ends.
class Button : public Widget {
public:
    Button(Toolkit& kit, const Theme& theme, const ButtonSpec& spec);
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& text) override;
    void setTextColor(Color c) override;
    void dumpExtra(nlohmann::json& j) const override;

    bool pressed() const { return pressHeld(); }
    void setAlign(Align a);
    void setIcon(int icon);
    int icon() const { return iconFrame_; }

    std::function<void()> onPress, onRelease;

protected:
    bool handleTouch(const TouchEvent& ev) override;
    void resetPress() override;
    void layout() override;

private:
    void showPressed(bool down);
    ThreeSlice frames_;
    std::shared_ptr<Caption> caption_;
    float captionSize_ = 0;
    std::shared_ptr<Image> icon_;
    int iconFrame_;
    Align align_;
};

}  // namespace kal::ui
