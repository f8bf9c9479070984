/*
 * Keeps the parent links of the display tree in step with its child lists, works out places and
 * opacity through that tree, and draws it. drawTree() carries transform and opacity down from a
 * root, while worldTransform() and effectiveAlpha() climb the parent links for a single object.
 * Children are drawn in list order, so the last one lies on top. A caption is measured first and
 * rendered later: its setters drop the texture, and drawSelf() makes a new one once the text would
 * be seen.
 */
#include "engine/Display.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "engine/Engine.h"

namespace kal {

void DisplayObject::removeSelf() {
    if (parent_) parent_->remove(this);
}

void DisplayObject::toFront() {
    // Inserting again into the same parent moves the object to the end of the list.
    // shared_from_this() needs the object to be held by a shared_ptr already.
    if (parent_) parent_->insert(shared_from_this());
}

Affine DisplayObject::worldTransform() const {
    Affine m = localTransform();
    // Each ancestor multiplies from the left, so a point passes through the object's own transform
    // first and the outermost group's last.
    for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

float DisplayObject::effectiveAlpha() const {
    float a = isVisible ? alpha : 0.f;
    // Stops climbing once the product reaches 0, as no ancestor further up could bring it back.
    for (const Group* p = parent_; p && a > 0; p = p->parent_) a *= p->isVisible ? p->alpha : 0.f;
    return std::max(0.f, a);
}

Rect DisplayObject::screenBounds() const {
    Rect local = localBounds();
    if (local.empty()) return Rect::none();
    Affine parentWorld = parent_ ? parent_->worldTransform() : Affine{};
    return (parentWorld * localTransform()).mapRect(local);
}

void Group::insert(const ObjectPtr& child) { insertAt(children_.size(), child); }

void Group::insertAt(size_t index, const ObjectPtr& child) {
    if (!child || child.get() == this) return;
    ObjectPtr keep = child;  // the old parent may hold the last reference
    if (child->parent_) {
        if (child->parent_ == this) {
            auto it = std::find(children_.begin(), children_.end(), child);
            size_t old = static_cast<size_t>(it - children_.begin());
            children_.erase(it);
            // Erasing an earlier entry moves the later ones down by one. With A, B, C, insertAt(2,
            // A) erases slot 0 and inserts at 1, giving B, A, C: A still lands just before C,
            // which stood at 2.
            if (old < index) --index;
        } else {
            child->parent_->remove(child.get());
        }
    }
    // An index past the end means on top.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), keep);
    keep->parent_ = this;
}

void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    (*it)->parent_ = nullptr;
    children_.erase(it);
}

void Group::clear() {
    // Someone else may still hold a child, and its raw parent pointer must not lead back to this
    // group.
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
}

Rect Group::localBounds() const {
    Rect r = Rect::none();
    for (const auto& c : children_) {
        Rect cb = c->localBounds();
        // A child without a box, such as an empty group, must not stretch the result. Hidden
        // children do count, as visibility is not looked at here.
        if (cb.empty()) continue;
        r = r.united(c->localTransform().mapRect(cb));
    }
    return r;
}

ObjectPtr Group::find(const std::string& childName) const {
    for (const auto& c : children_) {
        if (c->name == childName) return c;
        if (auto g = std::dynamic_pointer_cast<Group>(c))
            if (auto hit = g->find(childName)) return hit;
    }
    return nullptr;
}

namespace {
// Maps all four corners, in order from the top left through top right, so that a rotated box stays
// a true quad and is not widened to its bounding rectangle.
void quadCorners(const Affine& m, const Rect& r, Vec2 out[4]) {
    out[0] = m.apply({r.left, r.top});
    out[1] = m.apply({r.right, r.top});
    out[2] = m.apply({r.right, r.bottom});
    out[3] = m.apply({r.left, r.bottom});
}
}  // namespace

void Image::drawSelf(Renderer& r, const Affine& world, float a) const {
    if (width == 0 || height == 0) return;
    Vec2 c[4];
    quadCorners(world, localBounds(), c);
    Color t = tint;
    t.a *= a;
    if (cover)
        r.drawCover(texture, source, c, t);
    else if (curtain)
        r.drawCurtain(texture, source, c, t);
    else
        r.drawQuad(texture, source, c, t);
}

void Image::dumpExtra(nlohmann::json& j) const {
    if (!file.empty()) j["image"] = file;
}

Caption::Caption(Engine& engine, std::string fontPath, float size, std::string text, Color color)
    : engine_(engine), font_(std::move(fontPath)), size_(size), text_(std::move(text)), color_(color) {
    refresh();
}

Caption::~Caption() {
    // The texture goes back through the engine's platform, so the engine must outlive a caption
    // that has been drawn.
    if (texture_) engine_.platform().releaseTexture(texture_);
}

// Only measured here: the text is rendered when first drawn, as most captions of the
// setup pages wait unseen at first.
void Caption::refresh() const {
    float scale = engine_.platform().pixelScale();
    if (texture_) engine_.platform().releaseTexture(texture_);
    texture_ = {};
    rendered_ = false;
    // Must be set before pixelSize() is called, which multiplies by it.
    renderedScale_ = scale;
    w_ = h_ = 0;
    if (text_.empty()) return;
    int w = 0, h = 0;
    // On failure, as for an empty text, the size stays 0 and the caption has no bounds and is not
    // drawn.
    if (!engine_.platform().measureText(font_, pixelSize(), text_, w, h)) return;
    // Measured in device pixels, kept in points: at scale 2 a size of 20 is measured at 40 pixels,
    // and a width of 90 pixels becomes 45 points.
    w_ = w / scale;
    h_ = h / scale;
}

int Caption::pixelSize() const { return std::max(1, static_cast<int>(std::lround(size_ * renderedScale_))); }

void Caption::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    refresh();
}

void Caption::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    // The colour is rendered into the texture, so a new one is needed; tint is applied at each
    // draw and needs none.
    refresh();
}

void Caption::setSize(float s) {
    if (s == size_) return;
    size_ = s;
    refresh();
}

float Caption::width() const { return w_; }
float Caption::height() const { return h_; }

Rect Caption::localBounds() const {
    if (w_ == 0) return Rect::none();
    return {-anchorX * w_, -anchorY * h_, (1 - anchorX) * w_, (1 - anchorY) * h_};
}

void Caption::drawSelf(Renderer& r, const Affine& world, float a) const {
    // A resized window changes the pixel density: render again so text stays sharp.
    if (renderedScale_ != engine_.platform().pixelScale()) refresh();
    if (w_ == 0) return;
    // Nothing outside the content area is drawn: a caption on a page off to the side waits.
    Rect on = world.mapRect(localBounds());
    // rendered_ stays false here, so the test is made again each frame until the caption comes
    // into view.
    if (on.right <= 0 || on.bottom <= 0 || on.left >= Engine::kWidth || on.top >= Engine::kHeight) return;
    if (!rendered_) {
        texture_ = engine_.platform().renderText(font_, pixelSize(), text_, color_);
        rendered_ = true;
    }
    if (!texture_) return;
    Vec2 c[4];
    quadCorners(world, localBounds(), c);
    Color t = tint;
    t.a *= a;
    r.drawQuad(texture_, {0, 0, texture_.width, texture_.height}, c, t);
}

void Caption::dumpExtra(nlohmann::json& j) const {
    j["text"] = text_;
    // Asked of the font at 100 pixels, so the figure does not step with the window's size.
    const int cap = text_.empty() ? 0 : engine_.platform().capHeight(font_, 100);
    if (cap <= 0) return;
    const Affine w = worldTransform();
    // The cap height scales with the font size and the world transform, rounded to two decimals:
    // 70 at 100 pixels, with size 20 and a factor of 1.5, gives 21.
    j["capHeight"] = std::round(static_cast<double>(cap) * size_ / 100.0 * std::hypot(w.c, w.d) * 100.0) / 100.0;
}

void drawTree(const DisplayObject& obj, Renderer& r, const Affine& parentWorld, float parentAlpha) {
    if (!obj.isVisible) return;
    float a = parentAlpha * obj.alpha;
    // Leaves out the whole subtree, as children multiply this opacity into their own.
    if (a <= 0) return;
    Affine world = parentWorld * obj.localTransform();
    obj.drawSelf(r, world, a);
    if (auto* kids = obj.childList())
        for (const auto& c : *kids) drawTree(*c, r, world, a);
}

}  // namespace kal
