#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Geometry.h"
#include "engine/Platform.h"

namespace kal {

class Group;
class DisplayObject;
using ObjectPtr = std::shared_ptr<DisplayObject>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    int id = 0;           // which finger
    float x = 0, y = 0;   // content points
    float xStart = 0, yStart = 0;
    long long time = 0;   // ms since start-up
    DisplayObject* target = nullptr;
};

// Returns true when the touch is handled; otherwise it goes on to objects below.
using TouchHandler = std::function<bool(const TouchEvent&)>;

// Anything on the display list. Shared ownership: a parent owns its children, and
// tweens only hold weak references, so a removed object simply stops animating.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject() = default;

    std::string name;
    int id = 0;  // a game-chosen number, for objects the game tells apart by id
    float x = 0, y = 0;
    float rotation = 0;  // degrees, clockwise
    float xScale = 1, yScale = 1;
    float alpha = 1;
    bool isVisible = true;
    // Where the object's own box sits around its position: 0.5, 0.5 is the centre,
    // 0, 0 the top-left corner. Groups have no box of their own and ignore it.
    float anchorX = 0.5f, anchorY = 0.5f;
    Color tint;  // multiplies the drawn colour
    TouchHandler onTouch;
    // False keeps touches from this object and everything inside it, whatever it shows
    // (a scene's view while it fades out).
    bool takesTouches = true;

    virtual const char* typeName() const { return "object"; }
    // The box in the object's own coordinates, before its transform.
    virtual Rect localBounds() const { return Rect::none(); }
    virtual void drawSelf(Renderer&, const Affine&, float /*alpha*/) const {}
    virtual void dumpExtra(nlohmann::json&) const {}
    // Children for groups, nullptr for leaves.
    virtual const std::vector<ObjectPtr>* childList() const { return nullptr; }

    Group* parent() const { return parent_; }
    void removeSelf();
    void toFront();

    Affine localTransform() const { return Affine::trs(x, y, rotation, xScale, yScale); }
    Affine worldTransform() const;
    // Own opacity times every ancestor's; 0 when this or an ancestor is hidden.
    float effectiveAlpha() const;
    // The box on screen, in content points; a group's covers all its children.
    Rect screenBounds() const;
    void setPosition(float px, float py) { x = px; y = py; }
    void setScale(float s) { xScale = yScale = s; }

private:
    friend class Group;
    Group* parent_ = nullptr;
};

class Group : public DisplayObject {
public:
    const char* typeName() const override { return "group"; }
    // Puts the child on top of this group, moving it from wherever it was.
    void insert(const ObjectPtr& child);
    void insertAt(size_t index, const ObjectPtr& child);
    void remove(const ObjectPtr& child) { remove(child.get()); }
    void remove(DisplayObject* child);
    void clear();
    const std::vector<ObjectPtr>& children() const { return children_; }
    const std::vector<ObjectPtr>* childList() const override { return &children_; }
    size_t numChildren() const { return children_.size(); }
    ObjectPtr child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Rect localBounds() const override;
    // Looks for a descendant by name, depth first.
    ObjectPtr find(const std::string& childName) const;

    // Above 0, the group is a row of pages this wide from x 0: each child answers touches
    // only on the page its box's centre lies on, so what pokes past a page edge is dead.
    float pageWidth = 0;

private:
    std::vector<ObjectPtr> children_;
};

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
