#pragma once
#include <algorithm>

namespace kal {

// When a desktop loop next has something to do, so that it sleeps in between instead of
// polling: the next frame or timer. Untouched for a minute, a screen shows only two frames
// a second (what moves is the backdrop by then: on llvmpipe each frame at rest costs a
// sixtieth of a core-second at 480 by 720); the first touch brings them back.
class Rest {
public:
    static constexpr long long kAfterMs = 60000;
    static constexpr long long kRestFps = 2;

    void touched(long long now) { lastTouch_ = now; }
    bool resting(long long now) const { return now - lastTouch_ >= kAfterMs; }
    // How long the loop may wait for input at `now`, given the engine's next frame and its
    // next timer (-1 for none).
    long long waitMs(long long now, long long nextFrame, long long nextTimer) const {
        long long wake = nextFrame;
        if (resting(now)) wake = std::max(nextFrame, (now * kRestFps / 1000 + 1) * 1000 / kRestFps);
        if (nextTimer >= 0) wake = std::min(wake, nextTimer);
        return std::max(0LL, wake - now);
    }

private:
    long long lastTouch_ = 0;
};

}  // namespace kal
