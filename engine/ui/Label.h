#pragma once
#include <optional>

#include "engine/ui/RoundRect.h"
#include "engine/ui/Widget.h"

namespace kal::ui {

struct LabelSpec {
    std::string name{};
    std::string theme = "theme_1";
    std::string caption{};
    float x = 0, y = 0;  // the top-left corner
    float width = 100;
    float height = 0;    // 0: the theme's frame size
    float fontSize = 0;  // 0: the theme's default size
    Align align = Align::Center;
    std::optional<Color> textColor{};  // the theme's widget text colour otherwise
    Edge edge = Edge::None;          // Inset: the theme's light and dark edges; Plain: `stroke`
    float cornerRadius = 4;
    float lineWidth = 1;
    Color fill{1, 1, 1, 0};  // with its opacity; alpha 0 for none
    Color stroke{0, 0, 0, 1};
    std::string frameGroup{};
    float alpha = 1;
};

// A rounded rectangle with a caption. Labels take no touches of their own: touches
// pass through them to whatever lies beneath.
class Label : public Widget {
public:
    Label(Toolkit& kit, const Theme& theme, const LabelSpec& spec);
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& text) override;
    void setTextColor(Color c) override;
    RoundRect& plate() const { return *plate_; }

protected:
    bool handleTouch(const TouchEvent&) override { return false; }
    void layout() override;

private:
    std::shared_ptr<RoundRect> plate_;
    std::shared_ptr<Caption> caption_;
    float captionSize_ = 0;
    Align align_;
};

struct FrameSpec {
    std::string name{};
    std::string theme = "theme_2";
    std::string group{};  // encloses every widget of the layer in this frame group
    Edge edge = Edge::Inset;
    float cornerRadius = 8;
    float lineWidth = 1;
    Color fill = Color::rgb255(153, 153, 0);
    Color stroke{0, 0, 0, 1};
    float alpha = 1;
};

// An inset box sized to the bounding box of a frame group, lying at the bottom of its layer.
class Frame : public Widget {
public:
    Frame(Toolkit& kit, const Theme& theme, const FrameSpec& spec, Rect box);
    const std::string& group() const { return group_; }

protected:
    bool handleTouch(const TouchEvent&) override { return false; }

private:
    std::string group_;
};

// The plate under a label, a frame or a switch, as its spec draws it: an inset edge in
// the theme's light and dark.
template <typename Spec>
RoundRectStyle plateStyle(const Theme& theme, float w, float h, const Spec& spec) {
    return {.width = w, .height = h, .radius = spec.cornerRadius, .lineWidth = spec.lineWidth, .fill = spec.fill,
            .edge = spec.edge, .stroke = spec.stroke, .light = theme.record.lightEdge, .dark = theme.record.darkEdge};
}

}  // namespace kal::ui
