#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayFwd.h"
#include "engine/Geometry.h"

namespace kal {

class Renderer;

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

}  // namespace kal
