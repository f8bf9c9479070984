#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/Window.h"

struct SDL_KeyboardEvent;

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
    // Sleeps until an event comes or `ms` pass (at most a second), leaving the event for
    // the next poll.
    void waitInput(long long ms);
    // A picture the browser's picker wrote into the in-memory file system: the next poll
    // hands it to the game as a dropped file, and the poll after that removes it, the
    // game having read it by then.
    static void handOverPicked(std::string path);
    // What a browser's own text box laid over a field holds now, handed over as it changes.
    static void handOverText(TextInputEvent ev);

private:
    struct Finger {
        int id;
        float x, y;  // where it was last seen, in content points
    };
    // The lowest id from 1 that no finger down holds, so an id is never shared.
    int freeFingerId() const;
    // Every touch still down ends as cancelled: the window no longer sees its finger.
    void cancelAll();
    // A key pressed while a field has the keyboard: one the field edits with, or a paste.
    bool typingKey(const SDL_KeyboardEvent& key, InputEvent& out);

    SdlPlatform& platform_;
    uint64_t start_ = 0;
    std::map<int64_t, Finger> fingers_;  // by SDL's finger id
    bool mouseDown_ = false;
    float mouseX_ = 0, mouseY_ = 0;
    std::deque<InputEvent> pending_;
    std::string pickedRead_;  // the picked file last handed over
};

}  // namespace kal
