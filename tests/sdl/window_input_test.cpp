#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "engine/Console.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlWindow.h"

namespace kal {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// The left button is the touch with id 0, in content points through the letterbox; a
// move with no button down, other buttons and F11 reach no one; Escape and closing quit.
TEST(WindowInput, TheMouseIsTouchZeroAndEscapeQuits) {
    Console console;
    // 480 by 480: one pixel a point, with 80-pixel bars left and right.
    SdlPlatform platform({false, 480, 480, false, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SdlWindow window(platform);
    std::vector<SDL_Event> events = {
        mouseMotion(100, 100),
        mouseButton(SDL_MOUSEBUTTONDOWN, 240, 240),
        mouseButton(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_BUTTON_RIGHT),
        mouseMotion(100, 20),
        key(SDLK_F11),
        mouseButton(SDL_MOUSEBUTTONUP, 90, 30),
        mouseMotion(200, 200),
        key(SDLK_ESCAPE),
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events.push_back(quit);
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    struct Seen {
        InputEvent::Kind kind;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        float x = 0, y = 0;
    };
    const Seen want[] = {
        {InputEvent::Kind::Touch, TouchPhase::Began, 0, 160, 240},
        {InputEvent::Kind::Touch, TouchPhase::Moved, 0, 20, 20},
        {InputEvent::Kind::Touch, TouchPhase::Ended, 0, 10, 30},
        {InputEvent::Kind::Quit},
        {InputEvent::Kind::Quit},
    };
    InputEvent ev;
    for (const Seen& w : want) {
        ASSERT_TRUE(window.pollInput(ev));
        EXPECT_EQ(ev.kind, w.kind);
        if (w.kind != InputEvent::Kind::Touch) continue;
        EXPECT_EQ(ev.phase, w.phase);
        EXPECT_EQ(ev.id, w.id);
        EXPECT_FLOAT_EQ(ev.x, w.x);
        EXPECT_FLOAT_EQ(ev.y, w.y);
    }
    EXPECT_FALSE(window.pollInput(ev));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// While a field has the keyboard, what is typed arrives as text, the editing keys as
// keys, and Escape leaves the field instead of the game; afterwards Escape quits again.
TEST(WindowInput, AFieldGetsTheTypingAndItsKeys) {
    Console console;
    SdlPlatform platform({false, 480, 480, false, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SdlWindow window(platform);
    SDL_StartTextInput();
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "h\xC3\xA9");
    std::vector<SDL_Event> events = {typed, key(SDLK_BACKSPACE), key(SDLK_LEFT), key(SDLK_RETURN), key(SDLK_ESCAPE)};
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    InputEvent ev;
    ASSERT_TRUE(window.pollInput(ev));
    ASSERT_EQ(ev.kind, InputEvent::Kind::Text);
    EXPECT_EQ(ev.text.kind, TextInputEvent::Kind::Insert);
    EXPECT_EQ(ev.text.text, "h\xC3\xA9");
    for (TextKey k : {TextKey::Backspace, TextKey::Left, TextKey::Enter, TextKey::Escape}) {
        ASSERT_TRUE(window.pollInput(ev));
        ASSERT_EQ(ev.kind, InputEvent::Kind::Text);
        EXPECT_EQ(ev.text.kind, TextInputEvent::Kind::Key);
        EXPECT_EQ(ev.text.key, k);
    }
    SDL_StopTextInput();
    SDL_Event esc = key(SDLK_ESCAPE);
    ASSERT_EQ(SDL_PushEvent(&esc), 1);
    // SDL ends the poll that drained the queue with a marker of its own: the event pushed
    // after it comes with the poll after that.
    ASSERT_TRUE(window.pollInput(ev) || window.pollInput(ev));
    EXPECT_EQ(ev.kind, InputEvent::Kind::Quit);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace kal
