/*
 * A display-list leaf that measures its text as soon as it is set but renders it only when it is
 * about to show. Layout can therefore ask for width() and height() before any texture exists, and
 * a changed text, size or colour goes through refresh(), which drops the old texture.
 */
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "engine/Platform.h"

namespace kal {

class Engine;

// One line of TrueType text, rendered at the device's pixel density so that it stays
// crisp however large the window is.
class Caption : public DisplayObject {
public:
    Caption(Engine& engine, std::string fontPath, float size, std::string text, Color color);
    ~Caption() override;
    Caption(const Caption&) = delete;
    Caption& operator=(const Caption&) = delete;
    const char* typeName() const override { return "text"; }
    Rect localBounds() const override;
    void drawSelf(Renderer& r, const Affine& world, float alpha) const override;
    void dumpExtra(nlohmann::json& j) const override;

    void setText(const std::string& t);
    const std::string& text() const { return text_; }
    const std::string& font() const { return font_; }
    float size() const { return size_; }
    void setColor(Color c);
    void setSize(float s);
    float width() const;
    float height() const;

private:
    void refresh() const;
    int pixelSize() const;
    Engine& engine_;
    std::string font_;
    float size_;
    std::string text_;
    Color color_;
    // Mutable, like the fields below, because the const drawSelf() re-measures and renders on
    // demand.
    mutable Texture texture_;
    // Set after an attempt that gave no texture too, so a failed render is not repeated every
    // frame, only after the next refresh().
    mutable bool rendered_ = false;
    mutable float renderedScale_ = 0;
    mutable float w_ = 0, h_ = 0;
};

}  // namespace kal
