#include "engine/Touch.h"

#include <cmath>

#include "engine/DisplayObject.h"

namespace kal {

bool hitTest(const DisplayObject& obj, float x, float y) {
    Rect local = obj.localBounds();
    if (local.empty()) return false;
    Affine world = obj.worldTransform();
    if (!world.invertible()) return false;
    return local.contains(world.inverse().apply({x, y}));
}

namespace {
// Half open, like pixels: x 320 is the first column past the content, in the bar.
bool inside(const Rect& area, float x, float y) {
    return area.empty() || (x >= area.left && x < area.right && y >= area.top && y < area.bottom);
}

// Whether the point, in screen points, lies on the page of a paged group that holds `child`.
bool onOwnPage(const Group& pages, const DisplayObject& child, float x, float y) {
    Rect box = child.localBounds();
    if (box.empty()) return true;
    Affine world = pages.worldTransform();
    if (!world.invertible()) return false;
    Rect own = child.localTransform().mapRect(box);
    const float w = pages.pageWidth;
    const float left = std::floor((own.left + own.right) / 2 / w) * w;
    const float at = world.inverse().apply({x, y}).x;
    return at >= left && at < left + w;
}

void collect(const ObjectPtr& obj, float x, float y, std::vector<ObjectPtr>& out) {
    if (!obj->isVisible || obj->alpha <= 0 || !obj->takesTouches) return;  // nothing inside takes touches
    if (auto* kids = obj->childList()) {
        const auto* pages = dynamic_cast<const Group*>(obj.get());
        const bool paged = pages && pages->pageWidth > 0;
        for (auto it = kids->rbegin(); it != kids->rend(); ++it)
            if (!paged || onOwnPage(*pages, **it, x, y)) collect(*it, x, y, out);
    }
    if (obj->onTouch && hitTest(*obj, x, y)) out.push_back(obj);
}
}  // namespace

std::vector<ObjectPtr> TouchDispatcher::candidatesAt(float x, float y) const {
    std::vector<ObjectPtr> out;
    if (!inside(area_, x, y)) return out;
    auto& kids = root_.children();
    // Copy: handlers may restack while we walk.
    std::vector<ObjectPtr> top(kids.rbegin(), kids.rend());
    for (auto& c : top) collect(c, x, y, out);
    return out;
}

void TouchDispatcher::setFocus(const ObjectPtr& obj, int touchId) {
    if (obj)
        focus_[touchId] = obj;
    else
        focus_.erase(touchId);
}

bool TouchDispatcher::offArea(int touchId) const {
    if (area_.empty()) return false;
    auto f = focus_.find(touchId);
    if (f == focus_.end()) return false;
    auto obj = f->second.lock();
    if (!obj) return false;
    const Rect box = obj->localBounds();
    if (box.empty()) return false;
    const Rect on = obj->worldTransform().mapRect(box);
    return on.right <= area_.left || on.left >= area_.right || on.bottom <= area_.top || on.top >= area_.bottom;
}

DisplayObject* TouchDispatcher::focus(int touchId) const {
    auto it = focus_.find(touchId);
    if (it == focus_.end()) return nullptr;
    return it->second.lock().get();
}

void TouchDispatcher::dispatch(TouchPhase phase, int touchId, float x, float y, long long time) {
    // A touch held by what has since slid wholly out of sight (its page left while the
    // finger stayed) ends as a cancel before another finger's touch does anything more:
    // what it holds settles while its own page is still the one that follows.
    // Those cancels look for no more of their own: two fingers held out of sight would
    // otherwise cancel each other without end.
    if (!cancellingUnseen_) {
        std::vector<int> unseen;
        for (const auto& [id, holder] : focus_)
            if (id != touchId && offArea(id)) unseen.push_back(id);
        cancellingUnseen_ = true;
        for (int id : unseen) {
            const Active a = active_.count(id) ? active_[id] : Active{x, y};
            dispatch(TouchPhase::Cancelled, id, a.xStart, a.yStart, time);
        }
        cancellingUnseen_ = false;
    }
    if (phase == TouchPhase::Began && focus_.count(touchId)) {
        // The same finger down again without an up between (a lost event): whatever holds
        // its old touch lets go of it first, as for a cancel, so nothing stays half pressed.
        dispatch(TouchPhase::Cancelled, touchId, x, y, time);
    }
    if (phase == TouchPhase::Ended && offArea(touchId)) {
        // What holds the touch has slid out of sight (its page left while the finger
        // stayed): the point no longer means anything to it.
        phase = TouchPhase::Cancelled;
    }
    bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (phase == TouchPhase::Began) {
        focus_.erase(touchId);
        dead_.erase(touchId);
        if (!inside(area_, x, y)) {
            // Begun in a letterbox bar: that finger reaches nothing until it lifts.
            dead_.insert(touchId);
            active_.erase(touchId);
            return;
        }
        active_[touchId] = {x, y};
    } else if (dead_.count(touchId)) {
        if (last) dead_.erase(touchId);
        return;
    }
    Active a = active_.count(touchId) ? active_[touchId] : Active{x, y};
    TouchEvent ev{phase, touchId, x, y, a.xStart, a.yStart, time, nullptr};

    auto f = focus_.find(touchId);
    if (f != focus_.end()) {
        if (auto obj = f->second.lock(); obj && obj->onTouch) {
            ev.target = obj.get();
            auto handler = obj->onTouch;  // the handler may replace itself
            handler(ev);
            if (last) {
                focus_.erase(touchId);
                active_.erase(touchId);
            }
            return;
        }
        focus_.erase(touchId);
    }
    for (auto& obj : candidatesAt(x, y)) {
        // An earlier handler may have hidden or moved this one; it still saw the point.
        if (!obj->onTouch || obj->effectiveAlpha() <= 0) continue;
        ev.target = obj.get();
        auto handler = obj->onTouch;
        if (handler(ev)) break;
        if (focus_.count(touchId)) break;  // it took the focus: the touch is its own
    }
    if (last) {
        focus_.erase(touchId);
        active_.erase(touchId);
    }
}

}  // namespace kal
