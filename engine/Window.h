#pragma once

#include <string>

#include "engine/DisplayFwd.h"
#include "engine/TextInput.h"

namespace kal {

// One thing the person at the window did, already in content points.
struct InputEvent {
    enum class Kind { Touch, Quit, DropFile, Text };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;  // 0 is the mouse; a finger takes the lowest id from 1 that no finger down holds
    float x = 0, y = 0;
    std::string path{};  // of a dropped file
    TextInputEvent text{};  // what the keyboard typed into the field that asked for it
};

// A live window as the frame loop needs it: a real clock, input and frames to show.
// Window matters the game never sees (resizing, full screen) stay inside the backend.
class Window {
public:
    virtual ~Window() = default;
    // Real milliseconds since the window's clock started.
    virtual long long elapsedMs() = 0;
    // The next waiting event; false when there is none.
    virtual bool pollInput(InputEvent& out) = 0;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
};

}  // namespace kal
