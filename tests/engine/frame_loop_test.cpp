#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/FrameLoop.h"
#include "support/Fixture.h"

namespace kal {
namespace {

using test::EngineFixture;

// A window whose clock and input the test sets: each queued event carries the clock
// reading at which it is polled.
struct FakeWindow : Window {
    long long clock = 0;
    std::deque<std::pair<long long, InputEvent>> queue;
    int framesShown = 0;

    long long elapsedMs() override { return clock; }
    bool pollInput(InputEvent& out) override {
        if (queue.empty()) return false;
        clock = queue.front().first;
        out = queue.front().second;
        queue.pop_front();
        return true;
    }
    void beginFrame() override {}
    void endFrame() override { ++framesShown; }
    void touch(long long at, TouchPhase phase, float x, float y) {
        queue.push_back({at, {InputEvent::Kind::Touch, phase, 0, x, y}});
    }
};

TEST(FrameLoop, EachTouchArrivesAtItsOwnMomentAfterTheTimersDueBeforeIt) {
    EngineFixture f;
    FakeWindow window;
    FrameLoop loop(f.engine, window);
    std::vector<std::string> seen;
    f.engine.after(100, [&] { seen.push_back("timer at " + std::to_string(f.engine.now())); }, Owner::none());
    auto pad = f.box(160, 240, 320, 480);
    pad->onTouch = [&](const TouchEvent& e) {
        seen.push_back("touch at " + std::to_string(e.time) + " (" + std::to_string(int(e.x)) + ")");
        return true;
    };
    std::vector<long long> recorded;
    loop.onTouch = [&](const InputEvent&) { recorded.push_back(f.engine.now()); };

    window.touch(60, TouchPhase::Began, 10, 20);
    window.touch(150, TouchPhase::Ended, 30, 20);
    window.queue.push_back({150, {InputEvent::Kind::Quit}});
    window.touch(170, TouchPhase::Began, 50, 20);  // already waiting when Quit came: still seen
    window.clock = 200;
    EXPECT_FALSE(loop.step());
    EXPECT_EQ(seen, (std::vector<std::string>{"touch at 60 (10)", "timer at 100", "touch at 150 (30)", "touch at 170 (50)"}));
    EXPECT_EQ(recorded, (std::vector<long long>{60, 150, 170}));
    EXPECT_EQ(f.engine.now(), 170);  // the clock the window last read
    EXPECT_FALSE(loop.running());
}

TEST(FrameLoop, DrawsOnlyWhenANewFrameFellDue) {
    EngineFixture f;
    FakeWindow window;
    FrameLoop loop(f.engine, window);
    struct Step {
        long long clock;
        bool drew;
        int shown;
    };
    // Frames fall every 1000/30 ms: at 0, 33, 66, 100.
    for (Step s : {Step{0, true, 1}, Step{20, false, 1}, Step{34, true, 2}, Step{60, false, 2}, Step{101, true, 3}}) {
        window.clock = s.clock;
        EXPECT_TRUE(loop.step());
        EXPECT_EQ(loop.drew(), s.drew) << "at " << s.clock;
        EXPECT_EQ(window.framesShown, s.shown) << "at " << s.clock;
    }
}

// After a stall (a window dragged, a laptop woken) the loop runs only the frames of the
// last quarter second, not a burst of the whole gap; the clock still lands exactly,
// timers fire at their due times and tweens end where they were sent.
TEST(FrameLoop, AStallCatchesUpAQuarterSecondOfFramesWithTheClockExact) {
    EngineFixture f;
    FakeWindow window;
    FrameLoop loop(f.engine, window);
    window.clock = 100;
    loop.step();
    std::vector<long long> frames;
    f.engine.onFrame([&](long long now) { frames.push_back(now); });
    long long timerAt = -1;
    f.engine.after(1900, [&] { timerAt = f.engine.now(); }, Owner::none());
    auto box = f.box(0, 0, 10, 10);
    TweenTo t;
    t.x = 300;
    t.time = 3000;
    f.engine.tween(box, t, Owner::none());
    window.clock = 5000;
    loop.step();
    EXPECT_EQ(f.engine.now(), 5000);
    EXPECT_EQ(timerAt, 2000);
    EXPECT_FLOAT_EQ(box->x, 300);
    // Frames fall every 1000/30 ms: those from 4750 to 5000 are 4766 to 5000, eight.
    EXPECT_EQ(frames, (std::vector<long long>{4766, 4800, 4833, 4866, 4900, 4933, 4966, 5000}));
    EXPECT_EQ(window.framesShown, 2);
    // Steps close together run every frame as before.
    frames.clear();
    window.clock = 5100;
    loop.step();
    EXPECT_EQ(frames, (std::vector<long long>{5033, 5066, 5100}));
}

}  // namespace
}  // namespace kal
