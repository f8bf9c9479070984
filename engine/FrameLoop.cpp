/*
 * Feeds a live window's input to the engine and draws the result. step() catches the clock up
 * before each event and once more after the last, then draws if the frame count has moved.
 */
#include "engine/FrameLoop.h"

#include "engine/Engine.h"

namespace kal {

bool FrameLoop::step() {
    InputEvent ev;
    while (window_.pollInput(ev)) {
        // Bring timers up to the moment of the event before it is seen.
        engine_.catchUpTo(window_.elapsedMs());
        if (ev.kind == InputEvent::Kind::Quit) {
            running_ = false;
            continue;
        }
        if (ev.kind == InputEvent::Kind::DropFile) {
            engine_.dropFile(ev.path);
            continue;
        }
        if (ev.kind == InputEvent::Kind::Text) {
            engine_.textInput(ev.text);
            continue;
        }
        engine_.touchEvent(ev.phase, ev.id, ev.x, ev.y);
        if (onTouch) onTouch(ev);
    }
    engine_.catchUpTo(window_.elapsedMs());
    // drawnFrame_ starts at -1, so the first step draws even at frame 0; several frames run since
    // then are drawn once.
    drew_ = engine_.frameCount() != drawnFrame_;
    if (drew_) {
        drawnFrame_ = engine_.frameCount();
        window_.beginFrame();
        engine_.render();
        window_.endFrame();
    }
    return running_;
}

}  // namespace kal
