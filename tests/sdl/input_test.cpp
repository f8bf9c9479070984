#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Console.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlWindow.h"

namespace kal {
namespace {

// A real SDL window on SDL's dummy video driver, fed synthetic events: the whole path
// from an SDL event to a touch in content points, with no display.
struct DummyWindow {
    Console console;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlWindow> window;

    DummyWindow(int w, int h) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform = std::make_unique<SdlPlatform>(
            SdlPlatform::Options{.window = true, .width = w, .height = h, .audio = false, .assetsDir = KALOVRA_ASSETS_DIR},
            console);
        window = std::make_unique<SdlWindow>(*platform);
    }

    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // At window pixel (x, y) of a window w by h.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, int w, int h) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / w;
        e.tfinger.y = y / h;
        SDL_PushEvent(&e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(platform->window());
        SDL_PushEvent(&e);
    }
    std::vector<InputEvent> poll() {
        std::vector<InputEvent> out;
        InputEvent ev;
        while (window->pollInput(ev)) out.push_back(ev);
        return out;
    }
};

struct Shape {
    int w, h;
    float scale, offX, offY;  // the letterbox that fits 320 by 480 into the window
};

// Where content point (cx, cy) lies in the window.
float px(const Shape& s, float cx) { return s.offX + s.scale * cx; }
float py(const Shape& s, float cy) { return s.offY + s.scale * cy; }

const Shape kShapes[] = {
    {320, 480, 1, 0, 0},        {480, 720, 1.5f, 0, 0},       {1000, 720, 1.5f, 260, 0},
    {480, 1000, 1.5f, 0, 140},  {1920, 1080, 2.25f, 600, 0},  {1170, 2532, 3.65625f, 0, 388.5f},
};

TEST(SdlInput, MouseAndFingersMapThroughTheLetterboxAtEveryWindowShape) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        DummyWindow d(s.w, s.h);
        ASSERT_TRUE(d.platform->ok());
        d.poll();  // the window's own start-up events
        d.mouse(SDL_MOUSEBUTTONDOWN, int(px(s, 100)), int(py(s, 200)));
        d.mouse(SDL_MOUSEMOTION, int(px(s, 320)), int(py(s, 480)));
        d.mouse(SDL_MOUSEBUTTONUP, int(px(s, 0)), int(py(s, 0)));
        d.finger(SDL_FINGERDOWN, 5, px(s, 40), py(s, 440), s.w, s.h);
        auto got = d.poll();
        ASSERT_EQ(got.size(), 4u);
        struct Want {
            TouchPhase phase;
            int id;
            float x, y;
        };
        const Want want[] = {{TouchPhase::Began, 0, 100, 200},
                             {TouchPhase::Moved, 0, 320, 480},
                             {TouchPhase::Ended, 0, 0, 0},
                             {TouchPhase::Began, 1, 40, 440}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i].phase, want[i].phase) << i;
            EXPECT_EQ(got[i].id, want[i].id) << i;
            // Mouse positions are whole pixels: within a pixel of the point.
            EXPECT_NEAR(got[i].x, want[i].x, 1 / s.scale) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1 / s.scale) << i;
        }
    }
}

TEST(SdlInput, AResizedWindowMapsThroughItsNewLetterbox) {
    DummyWindow d(480, 720);
    ASSERT_TRUE(d.platform->ok());
    d.poll();
    SDL_SetWindowSize(d.platform->window(), 1000, 720);  // bars of 260 pixels left and right
    d.mouse(SDL_MOUSEBUTTONDOWN, 260 + 150, 300);
    auto got = d.poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].x, 100);
    EXPECT_FLOAT_EQ(got[0].y, 200);
}

TEST(SdlInput, FingersTakeTheLowestFreeIdAndKeepIt) {
    DummyWindow d(320, 480);
    ASSERT_TRUE(d.platform->ok());
    d.poll();
    auto ids = [&] {
        std::vector<int> out;
        for (const auto& e : d.poll()) out.push_back(e.id);
        return out;
    };
    d.finger(SDL_FINGERDOWN, 901, 10, 10, 320, 480);  // A: 1
    d.finger(SDL_FINGERDOWN, 902, 20, 10, 320, 480);  // B: 2
    d.finger(SDL_FINGERDOWN, 903, 30, 10, 320, 480);  // C: 3
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    d.finger(SDL_FINGERUP, 901, 10, 10, 320, 480);    // A lifts: 1 is free
    d.finger(SDL_FINGERDOWN, 904, 40, 10, 320, 480);  // D takes 1, not the 3 that C holds
    d.finger(SDL_FINGERMOTION, 903, 35, 12, 320, 480);
    d.finger(SDL_FINGERDOWN, 905, 50, 10, 320, 480);  // E: 4
    d.finger(SDL_FINGERUP, 902, 20, 10, 320, 480);
    d.finger(SDL_FINGERDOWN, 906, 60, 10, 320, 480);  // F: 2 again
    d.finger(SDL_FINGERMOTION, 999, 1, 1, 320, 480);  // never came down: nothing
    d.finger(SDL_FINGERUP, 999, 1, 1, 320, 480);
    EXPECT_EQ(ids(), (std::vector<int>{1, 1, 3, 4, 2, 2}));
}

TEST(SdlInput, LosingFocusCancelsEveryTouchStillDown) {
    DummyWindow d(320, 480);
    ASSERT_TRUE(d.platform->ok());
    d.poll();
    d.mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    d.finger(SDL_FINGERDOWN, 7, 200, 300, 320, 480);
    d.finger(SDL_FINGERDOWN, 8, 50, 60, 320, 480);
    d.finger(SDL_FINGERUP, 8, 50, 60, 320, 480);
    d.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    d.finger(SDL_FINGERUP, 7, 200, 300, 320, 480);  // its release comes too late: nothing
    d.mouse(SDL_MOUSEBUTTONUP, 100, 100);
    d.mouse(SDL_MOUSEBUTTONDOWN, 10, 20);  // a new press after the cancel is seen
    auto got = d.poll();
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[4].phase, TouchPhase::Cancelled);
    EXPECT_EQ(got[4].id, 0);
    EXPECT_FLOAT_EQ(got[4].x, 100);
    EXPECT_EQ(got[5].phase, TouchPhase::Cancelled);
    EXPECT_EQ(got[5].id, 1);
    EXPECT_FLOAT_EQ(got[5].y, 300);
    EXPECT_EQ(got[6].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(got[6].x, 10);
}

}  // namespace
}  // namespace kal
