#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "engine/Platform.h"

namespace kal {

// A picture (or part of one) drawn into a width by height box.
class Image : public DisplayObject {
public:
    Image() = default;
    Image(Texture tex, SourceRect src, float w, float h, std::string file)
        : texture(tex), source(src), width(w), height(h), file(std::move(file)) {}
    const char* typeName() const override { return "image"; }
    Rect localBounds() const override { return {-anchorX * width, -anchorY * height, (1 - anchorX) * width, (1 - anchorY) * height}; }
    void drawSelf(Renderer& r, const Affine& world, float alpha) const override;
    void dumpExtra(nlohmann::json& j) const override;

    Texture texture;
    SourceRect source;
    float width = 0, height = 0;  // points
    std::string file;
    // The letterbox cover over the bars beside the content area, never over the content.
    bool cover = false;
    // A curtain, whose still behind may be drawn as it stood when the curtain came to rest.
    bool curtain = false;
};

// A plain filled rectangle, in the tint colour.
class Box : public Image {
public:
    Box(float w, float h, Color c) {
        width = w;
        height = h;
        tint = c;
    }
    const char* typeName() const override { return "rect"; }
};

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
    mutable Texture texture_;
    mutable bool rendered_ = false;
    mutable float renderedScale_ = 0;
    mutable float w_ = 0, h_ = 0;
};

// Draws the tree from a root, composing transforms and opacity.
void drawTree(const DisplayObject& root, Renderer& r, const Affine& parentWorld = {}, float parentAlpha = 1);

}  // namespace kal
