#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/Easing.h"
#include "engine/Handle.h"

namespace kal {

class DisplayObject;

// Where a tween takes its target; unset fields are left alone.
struct TweenTo {
    std::optional<float> x, y, rotation, xScale, yScale, alpha;
    long long time = 500;  // ms
    long long delay = 0;   // ms
    Easing easing = Easing::Linear;
    std::function<void()> onStart;     // on the first frame after the delay, as the motion begins
    std::function<void()> onComplete;  // after the last step; never after a cancel
};

// Tweens advance on frames, computing their progress from the clock, and end at their
// exact end time, between frames if need be, like timers. They hold their targets
// weakly: a tween whose target is gone just ends.
class Tweens {
public:
    TweenId to(long long now, const std::shared_ptr<DisplayObject>& target, TweenTo params, Owner owner);
    // Stops where it stands, with no on-complete. Stale or unknown handles do nothing.
    void cancel(TweenId h) { tweens_.remove(h); }
    bool running(TweenId h) { return tweens_.get(h) != nullptr; }
    // Cancels every tween of one object.
    void cancelAll(const DisplayObject* target);
    // Cancels every tween of one owner; none cancels nothing.
    void cancelOwned(Owner owner);
    // Moves every tween to `now`; with `onlyEnding`, just those whose time is up.
    void step(long long now, bool onlyEnding = false);
    // When the next tween reaches its end, or -1 when none runs.
    long long nextEnd();
    size_t count() const { return tweens_.size(); }

private:
    struct Tween {
        std::weak_ptr<DisplayObject> target;
        TweenTo to;
        long long start;
        bool started = false;
        bool captured = false;  // start values already taken
        float from[6] = {};
        Owner owner = Owner::none();
    };
    // Takes the start values (after the start callback); false if that callback cancelled it.
    bool startTween(TweenId h, DisplayObject& obj);
    SlotMap<Tween, TweenId> tweens_;
    std::vector<TweenId> stepOrder_;  // kept between frames so a step allocates nothing
    bool stepping_ = false;
};

}  // namespace kal
