#pragma once
#include "engine/DisplayObject.h"
#include "engine/Platform.h"

namespace kal {
class Engine;
}

namespace kal::ui {

enum class Edge { None, Plain, Inset };

struct RoundRectStyle {
    float width = 0, height = 0;  // points
    float radius = 4;
    float lineWidth = 1;
    Color fill{1, 1, 1, 0};  // alpha 0: no fill
    Edge edge = Edge::None;
    Color stroke{0, 0, 0, 1};  // the one line of a plain edge
    Color light{1, 1, 1, 1}, dark{0, 0, 0, 1};  // the two lines of an inset edge
    bool operator==(const RoundRectStyle&) const = default;
};

// A rounded rectangle with its fill and edge lines, rasterised at the given pixel
// density (anti-aliased), as 0xRRGGBBAA pixels.
PixelImage rasterRoundRect(const RoundRectStyle& style, float pixelScale);

// A rounded rectangle on the display list, drawn from its top-left corner. It is
// rasterised at the device's pixel density and again whenever that density changes.
class RoundRect : public DisplayObject {
public:
    RoundRect(Engine& engine, RoundRectStyle style);
    ~RoundRect() override;
    RoundRect(const RoundRect&) = delete;
    RoundRect& operator=(const RoundRect&) = delete;
    const char* typeName() const override { return "roundrect"; }
    Rect localBounds() const override { return {0, 0, style_.width, style_.height}; }
    void drawSelf(Renderer& r, const Affine& world, float alpha) const override;

    const RoundRectStyle& style() const { return style_; }
    void setStyle(const RoundRectStyle& s);
    void setSize(float w, float h);

private:
    void refresh() const;
    Engine& engine_;
    RoundRectStyle style_;
    mutable Texture texture_;
    mutable float renderedScale_ = 0;
};

}  // namespace kal::ui
