#include "engine/Tweens.h"

#include <algorithm>

#include "engine/DisplayObject.h"

namespace kal {

namespace {
// The six animatable properties, in one order for `from` and `TweenTo`.
float* property(DisplayObject& o, int i) {
    switch (i) {
        case 0: return &o.x;
        case 1: return &o.y;
        case 2: return &o.rotation;
        case 3: return &o.xScale;
        case 4: return &o.yScale;
        default: return &o.alpha;
    }
}
const std::optional<float>& goal(const TweenTo& t, int i) {
    switch (i) {
        case 0: return t.x;
        case 1: return t.y;
        case 2: return t.rotation;
        case 3: return t.xScale;
        case 4: return t.yScale;
        default: return t.alpha;
    }
}
}  // namespace

TweenId Tweens::to(long long now, const std::shared_ptr<DisplayObject>& target, TweenTo params, Owner owner) {
    if (!target) return {};
    Tween t{target, std::move(params), now};
    t.owner = owner;
    // With no delay the motion runs from where the object stands now, even if something
    // else moves it before the next frame (a widget snapping back, say), so two tweens
    // made together, like a page and the buttons riding against it, stay in step.
    if (t.to.delay <= 0) {
        for (int i = 0; i < 6; ++i) t.from[i] = *property(*target, i);
        t.captured = true;
    }
    return tweens_.add(std::move(t));
}

bool Tweens::startTween(TweenId h, DisplayObject& obj) {
    Tween* t = tweens_.get(h);
    t->started = true;
    if (!t->captured)
        for (int i = 0; i < 6; ++i) t->from[i] = *property(obj, i);
    if (t->to.onStart) {
        // It runs once: taken out of the tween, which the call may end, without a copy.
        auto cb = std::move(t->to.onStart);
        t->to.onStart = nullptr;
        cb();
        t = tweens_.get(h);
        if (!t) return false;
        // The start callback places the object: begin from where it put it.
        for (int i = 0; i < 6; ++i) t->from[i] = *property(obj, i);
    }
    return true;
}

void Tweens::cancelAll(const DisplayObject* target) {
    for (TweenId h : tweens_.handles()) {
        Tween* t = tweens_.get(h);
        auto obj = t->target.lock();
        if (!obj || obj.get() == target) tweens_.remove(h);
    }
}

void Tweens::cancelOwned(Owner owner) {
    if (!owner) return;
    for (TweenId h : tweens_.handles())
        if (tweens_.get(h)->owner == owner) tweens_.remove(h);
}

long long Tweens::nextEnd() {
    long long best = -1;
    tweens_.forEach([&](TweenId, const Tween& t) {
        long long end = t.start + t.to.delay + std::max(0LL, t.to.time);
        if (best < 0 || end < best) best = end;
    });
    return best;
}

void Tweens::step(long long now, bool onlyEnding) {
    // An on-complete that steps the tweens again walks a list of its own.
    std::vector<TweenId> nested;
    std::vector<TweenId>& order = stepping_ ? nested : stepOrder_;
    tweens_.handlesInto(order);
    const bool outer = !stepping_;
    stepping_ = true;
    struct Reset {
        bool& flag;
        bool outer;
        ~Reset() {
            if (outer) flag = false;
        }
    } reset{stepping_, outer};
    for (TweenId h : order) {
        Tween* t = tweens_.get(h);
        if (!t) continue;  // cancelled by an earlier tween's callback this frame
        if (onlyEnding && t->start + t->to.delay + std::max(0LL, t->to.time) > now) continue;
        auto obj = t->target.lock();
        if (!obj) {
            tweens_.remove(h);
            continue;
        }
        long long begin = t->start + t->to.delay;
        if (now < begin) continue;
        if (!t->started) {
            if (!startTween(h, *obj)) continue;
            t = tweens_.get(h);
        }
        float p = t->to.time <= 0 ? 1.f : static_cast<float>(now - begin) / static_cast<float>(t->to.time);
        bool done = p >= 1;
        float e = ease(t->to.easing, done ? 1.f : p);
        for (int i = 0; i < 6; ++i) {
            const auto& g = goal(t->to, i);
            if (g) *property(*obj, i) = done ? *g : t->from[i] + (*g - t->from[i]) * e;
        }
        if (done) {
            auto cb = std::move(t->to.onComplete);
            tweens_.remove(h);
            if (cb) cb();
        }
    }
}

}  // namespace kal
