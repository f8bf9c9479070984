#pragma once
#include <functional>
#include <vector>

#include "engine/ui/RoundRect.h"
#include "engine/ui/Widget.h"

namespace kal::ui {

struct IconBarSpec {
    std::string name{};
    std::string theme = "theme_5";
    float x = 0, y = 0;  // the top-left corner
    float width = 320;
    float height = 0;  // 0: the theme's frame size
    std::vector<int> icons{};  // icon-sheet frames, one per slot
    float iconSize = 32;
    int selected = 1;  // the slot the marker starts on, from 1
    // The bar's border.
    float borderRadius = 1, borderWidth = 1;
    Color borderFill = Color::rgb255(20, 20, 0, 100 / 255.f);
    Color borderStroke = Color::rgb255(185, 185, 185, 150 / 255.f);
    // The marker behind the selected icon.
    float markerRadius = 8, markerWidth = 1;
    Color markerFill = Color::rgb255(255, 255, 255, 100 / 255.f);
    Color markerStroke = Color::rgb255(0, 0, 0, 50 / 255.f);
    std::string frameGroup{};
    float alpha = 1;
    std::function<void(int slot)> onPress{};  // touch down, with the slot under the finger (from 1)
};

// A row of icons in equal slots. Touching one down moves the marker to it, shows it at
// 85 % while the finger stays down, plays slot 5 and reports the slot.
class IconBar : public Widget {
public:
    IconBar(Toolkit& kit, const Theme& theme, const IconBarSpec& spec);
    int selected() const { return selected_; }
    // Moves the marker without sound or callback.
    void select(int slot);
    int slotCount() const { return static_cast<int>(icons_.size()); }
    // The held slot, or 0.
    int held() const { return held_; }
    void dumpExtra(nlohmann::json& j) const override;

    std::function<void(int)> onPress;

protected:
    bool handleTouch(const TouchEvent& ev) override;
    void resetPress() override;
    void layout() override;

private:
    float slotWidth() const;
    std::shared_ptr<RoundRect> border_, marker_;
    std::vector<std::shared_ptr<Image>> icons_;
    float iconSize_;
    int selected_;
    int held_ = 0;
};

}  // namespace kal::ui
