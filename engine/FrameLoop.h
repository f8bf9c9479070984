#pragma once
#include <functional>

#include "engine/Window.h"

namespace kal {

class Engine;

// The engine's clock and frames driven by a live window, one step at a time, so a
// desktop loop and a browser's animation frame run the very same step.
class FrameLoop {
public:
    FrameLoop(Engine& engine, Window& window) : engine_(engine), window_(window) {}

    // Called with each touch after the engine has seen it, e.g. to record it.
    std::function<void(const InputEvent&)> onTouch;

    // Every waiting event at its own moment, the clock brought up to now, and the frame
    // drawn if a new one fell due. False once the person has asked to quit.
    bool step();
    // Whether the last step drew: a desktop loop rests a moment when it did not.
    bool drew() const { return drew_; }
    bool running() const { return running_; }

private:
    Engine& engine_;
    Window& window_;
    bool running_ = true;
    bool drew_ = false;
    long long drawnFrame_ = -1;
};

}  // namespace kal
