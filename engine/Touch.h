#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/Geometry.h"

namespace kal {

// Delivers touches to the display tree: to the topmost object under the point that has
// a handler and is visible (effective opacity above 0), then on downwards until one
// reports the touch handled. An object holding the focus of a touch gets the rest of
// it alone. Only points inside the area reach anything: a touch begun outside it (in the
// letterbox bars) is dead to its end, and one that strays outside reaches only its holder.
class TouchDispatcher {
public:
    explicit TouchDispatcher(Group& root, Rect area = Rect::none()) : root_(root), area_(area) {}
    void dispatch(TouchPhase phase, int touchId, float x, float y, long long time);
    void setFocus(const ObjectPtr& obj, int touchId);
    void clearFocus(int touchId) { focus_.erase(touchId); }
    DisplayObject* focus(int touchId) const;
    // Objects that would be offered a touch at this point, topmost first.
    std::vector<ObjectPtr> candidatesAt(float x, float y) const;

private:
    // Whether what holds this touch lies wholly outside the content area.
    bool offArea(int touchId) const;
    struct Active {
        float xStart = 0, yStart = 0;
    };
    Group& root_;
    Rect area_;  // empty: everywhere
    bool cancellingUnseen_ = false;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    std::set<int> dead_;
    std::map<int, Active> active_;
};

bool hitTest(const DisplayObject& obj, float x, float y);

}  // namespace kal
