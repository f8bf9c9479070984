#pragma once
#include <algorithm>
#include <string>

#include "app/GameRoot.h"
#include "engine/Engine.h"
#include "engine/StubPlatform.h"

#ifndef KALOVRA_ASSETS_DIR
#define KALOVRA_ASSETS_DIR "assets"
#endif

namespace kal::test {

// A whole game on the stub platform, started as at a normal launch and driven by
// touches at content points, the way a player would.
struct GameFixture {
    StubPlatform platform{KALOVRA_ASSETS_DIR};
    Engine engine{platform, 7};
    GameRoot game{engine};

    explicit GameFixture(bool start = true) {
        if (start) game.start();
    }
    // A game whose assets are those of another folder.
    explicit GameFixture(const std::string& assets, bool start = true) : platform(assets) {
        if (start) game.start();
    }

    void wait(long long ms) { engine.advance(ms); }
    // A file dropped on the window, and the frame that takes what opening it came to.
    void drop(const std::string& path) {
        engine.dropFile(path);
        wait(1000 / Engine::kFps + 1);
    }
    void down(float x, float y) { engine.touchEvent(TouchPhase::Began, 0, x, y); }
    void move(float x, float y) { engine.touchEvent(TouchPhase::Moved, 0, x, y); }
    void up(float x, float y) { engine.touchEvent(TouchPhase::Ended, 0, x, y); }
    void tap(float x, float y, long long holdMs = 50) {
        down(x, y);
        wait(holdMs);
        up(x, y);
    }
    // The page buttons at the bottom corners, and "Start Party" on the title page.
    void tapBack() { tap(53, 463); }
    void tapNext() { tap(267, 463); }
    void tapStartParty() { tap(160, 300); }

    // From launch to the player page, past its first-visit hint.
    void reachPlayerPage() {
        wait(1100);
        tapStartParty();
        wait(600);
        tapNext();
        wait(600);
        tapNext();
        wait(600);
        tap(160, 260);  // "OK"
        wait(600);
    }

    size_t soundsOf(const std::string& file) const {
        const auto& log = engine.soundLog();
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const SoundPlay& s) { return s.file == file; }));
    }
    bool consoleHas(const std::string& line) const {
        const auto& lines = engine.console().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace kal::test
