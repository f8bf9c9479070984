#include "engine/Touch.h"

namespace kal {

bool hitTest(const DisplayObject& obj, float x, float y) {
    Rect local = obj.localBounds();
    if (local.empty()) return false;
    Affine world = obj.worldTransform();
    if (!world.invertible()) return false;
    return local.contains(world.inverse().apply({x, y}));
}

namespace {
void collect(const ObjectPtr& obj, float x, float y, std::vector<ObjectPtr>& out) {
    if (!obj->isVisible || obj->alpha <= 0) return;  // nothing inside takes touches
    if (auto* kids = obj->childList())
        for (auto it = kids->rbegin(); it != kids->rend(); ++it) collect(*it, x, y, out);
    if (obj->onTouch && hitTest(*obj, x, y)) out.push_back(obj);
}
}  // namespace

std::vector<ObjectPtr> TouchDispatcher::candidatesAt(float x, float y) const {
    std::vector<ObjectPtr> out;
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

DisplayObject* TouchDispatcher::focus(int touchId) const {
    auto it = focus_.find(touchId);
    if (it == focus_.end()) return nullptr;
    return it->second.lock().get();
}

void TouchDispatcher::dispatch(TouchPhase phase, int touchId, float x, float y, long long time) {
    if (phase == TouchPhase::Began) active_[touchId] = {x, y};
    Active a = active_.count(touchId) ? active_[touchId] : Active{x, y};
    TouchEvent ev{phase, touchId, x, y, a.xStart, a.yStart, time, nullptr};
    bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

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
