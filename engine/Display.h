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

// Draws the tree from a root, composing transforms and opacity.
void drawTree(const DisplayObject& root, Renderer& r, const Affine& parentWorld = {}, float parentAlpha = 1);

}  // namespace kal
