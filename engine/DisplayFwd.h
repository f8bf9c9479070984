#pragma once
#include <functional>
#include <memory>

namespace kal {

// The display list's names and its touch events, for a header that only passes display
// objects around: what it draws or touches it includes where it does so.
class DisplayObject;
class Group;
class Image;
class Box;
class Caption;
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

}  // namespace kal
