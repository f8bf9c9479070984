#pragma once
#include <cstdint>
#include <map>

#include "engine/Window.h"

namespace kal {

class SdlPlatform;

// A real SDL window's clock and input: the mouse and fingers mapped to content points
// through the letterbox, Escape and closing the window as Quit, F11 for full screen and
// resizing handled here, out of the game's sight.
class SdlWindow : public Window {
public:
    // The clock starts now.
    explicit SdlWindow(SdlPlatform& platform);

    long long elapsedMs() override;
    bool pollInput(InputEvent& out) override;
    void beginFrame() override;
    void endFrame() override;
    // Gives the processor back for a moment, between frames.
    void idle(int ms);

private:
    SdlPlatform& platform_;
    uint64_t start_ = 0;
    // SDL's finger ids to ours, 1 up in the order fingers came down.
    std::map<int64_t, int> fingers_;
    bool mouseDown_ = false;
};

}  // namespace kal
