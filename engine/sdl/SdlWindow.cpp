/*
 * Turns SDL's events, and what a web page hands over, into the engine's input events, one for each
 * successful poll. Cancelled touches wait in pending_ and go out before anything else; then come
 * text and picked files from two queues shared by the whole process, then SDL's own queue. Events
 * the window deals with itself, such as a resize, are consumed without the caller hearing of them.
 * Positions are mapped to content points by the platform, which is held by reference and so must
 * outlive the window object.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/sdl/SdlPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kal {

namespace {
// Kept outside the window object, since the static functions that fill the queues have no window
// at hand. As a local static it is built on first use, whoever comes first.
std::deque<std::string>& picked() {
    static std::deque<std::string> files;
    return files;
}
std::deque<TextInputEvent>& typed() {
    static std::deque<TextInputEvent> events;
    return events;
}
}  // namespace

void SdlWindow::handOverText(TextInputEvent ev) { typed().push_back(std::move(ev)); }

// False means the field has no use for the key, and the caller goes on to try it as a shortcut
// such as F11. Ordinary letters go that way too: their text comes separately, as SDL_TEXTINPUT.
bool SdlWindow::typingKey(const SDL_KeyboardEvent& key, InputEvent& out) {
    auto press = [&](TextKey k) {
        out = {InputEvent::Kind::Text};
        out.text = {TextInputEvent::Kind::Key, {}, k};
        return true;
    };
    const bool command = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE: return press(TextKey::Backspace);
        case SDLK_DELETE: return press(TextKey::Delete);
        case SDLK_LEFT: return press(TextKey::Left);
        case SDLK_RIGHT: return press(TextKey::Right);
        case SDLK_HOME: return press(TextKey::Home);
        case SDLK_END: return press(TextKey::End);
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return press(TextKey::Enter);
        case SDLK_ESCAPE: return press(TextKey::Escape);
        default: break;
    }
    const bool paste = (command && key.keysym.sym == SDLK_v) ||
                       ((key.keysym.mod & KMOD_SHIFT) && key.keysym.sym == SDLK_INSERT);
    if (!paste || !SDL_HasClipboardText()) return false;
    char* clip = SDL_GetClipboardText();
    out = {InputEvent::Kind::Text};
    // Copied into the event before the free: the string SDL returns belongs to the caller.
    out.text = {TextInputEvent::Kind::Insert, clip ? clip : ""};
    SDL_free(clip);
    return true;
}

void SdlWindow::handOverPicked(std::string path) { picked().push_back(std::move(path)); }

SdlWindow::SdlWindow(SdlPlatform& platform) : platform_(platform), start_(SDL_GetTicks64()) {}

long long SdlWindow::elapsedMs() { return static_cast<long long>(SDL_GetTicks64() - start_); }

void SdlWindow::beginFrame() { platform_.beginFrame(); }
void SdlWindow::endFrame() { platform_.endFrame(); }
// The wait must not be negative: the cast would turn -1 into some 49 days.
void SdlWindow::idle(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

void SdlWindow::waitInput(long long ms) {
    if (ms <= 0 || !pending_.empty() || !picked().empty()) return;
    // The null pointer is what keeps the event on SDL's queue. The limit is applied before the
    // cast, so a very long wait still fits an int.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 1000LL)));
}

// With ids 1 and 3 held it returns 2. The search starts at 1 because the mouse reports as id 0.
int SdlWindow::freeFingerId() const {
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [sdlId, f] : fingers_) taken = taken || f.id == id;
        if (!taken) return id;
    }
}

// Only queues the events, each at the touch's last known position; pollInput hands them out.
// Forgetting the presses here makes their later moves and releases go unanswered, so a cancelled
// touch does not end a second time.
void SdlWindow::cancelAll() {
    if (mouseDown_) pending_.push_back({InputEvent::Kind::Touch, TouchPhase::Cancelled, 0, mouseX_, mouseY_});
    for (const auto& [sdlId, f] : fingers_) pending_.push_back({InputEvent::Kind::Touch, TouchPhase::Cancelled, f.id, f.x, f.y});
    mouseDown_ = false;
    fingers_.clear();
}

bool SdlWindow::pollInput(InputEvent& out) {
    auto touch = [&](TouchPhase phase, int id, Vec2 p) {
        out = {InputEvent::Kind::Touch, phase, id, p.x, p.y};
        return true;
    };
    // The position is remembered because a cancel, unlike a mouse event, brings none of its own.
    auto mouse = [&](TouchPhase phase, int px, int py) {
        Vec2 p = platform_.toContent(static_cast<float>(px), static_cast<float>(py));
        mouseX_ = p.x;
        mouseY_ = p.y;
        return touch(phase, 0, p);
    };
    // Done before any return, so a file lives exactly until the next poll, whatever that poll
    // finds. Clearing the path keeps the removal from being tried again.
    if (!pickedRead_.empty()) {
        std::remove(pickedRead_.c_str());
        pickedRead_.clear();
    }
    if (pending_.empty() && !typed().empty()) {
        out = {InputEvent::Kind::Text};
        out.text = std::move(typed().front());
        typed().pop_front();
        return true;
    }
    if (pending_.empty() && !picked().empty()) {
        out = {InputEvent::Kind::DropFile};
        out.path = pickedRead_ = picked().front();
        picked().pop_front();
        return true;
    }
    SDL_Event ev;
    // Events that mean nothing to the game are skipped within the same call, so a false result
    // means SDL's queue has run dry. Losing the focus can fill pending_, which stops the loop and
    // leaves the remaining SDL events for after the cancels.
    while (pending_.empty() && SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: out = {InputEvent::Kind::Quit}; return true;
            case SDL_DROPFILE:
                out = {InputEvent::Kind::DropFile};
                // SDL allocates the path and leaves it to the receiver to free. It is not noted in
                // pickedRead_, so a file the user drops is never deleted, unlike the picker's
                // temporary copy.
                if (ev.drop.file) {
                    out.path = ev.drop.file;
                    SDL_free(ev.drop.file);
                }
                return true;
            case SDL_TEXTINPUT:
                out = {InputEvent::Kind::Text};
                out.text = {TextInputEvent::Kind::Insert, ev.text.text};
                return true;
            case SDL_TEXTEDITING:
                out = {InputEvent::Kind::Text};
                out.text = {TextInputEvent::Kind::Composition, ev.edit.text};
                return true;
            case SDL_KEYDOWN:
                // While a field types, Escape leaves the field rather than the game.
                if (SDL_IsTextInputActive() && typingKey(ev.key, out)) return true;
                if (ev.key.keysym.sym == SDLK_ESCAPE) {
                    out = {InputEvent::Kind::Quit};
                    return true;
                }
                if (ev.key.keysym.sym == SDLK_F11) platform_.toggleFullscreen();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) platform_.updateLayout();
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) platform_.windowExposed();
                // A press held while another window takes over would never see its release.
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAll();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press already held blocks another, so each Began is followed by one Ended or
                // Cancelled before the next.
                if (ev.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    return mouse(TouchPhase::Began, ev.button.x, ev.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) return mouse(TouchPhase::Moved, ev.motion.x, ev.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    return mouse(TouchPhase::Ended, ev.button.x, ev.button.y);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto it = fingers_.find(ev.tfinger.fingerId);
                // Only a finger coming down gets an entry; the free id is worked out before the
                // entry is added.
                if (ev.type == SDL_FINGERDOWN && it == fingers_.end())
                    it = fingers_.emplace(ev.tfinger.fingerId, Finger{freeFingerId(), 0, 0}).first;
                if (it == fingers_.end()) break;  // never seen coming down, or lost to a cancel
                int ww = 0, wh = 0;
                if (platform_.window()) SDL_GetWindowSize(platform_.window(), &ww, &wh);
                // SDL gives finger positions as fractions of the window: 0.5 across a window 480
                // wide is 240, the unit toContent also gets from the mouse.
                Vec2 p = platform_.toContent(ev.tfinger.x * ww, ev.tfinger.y * wh);
                it->second.x = p.x;
                it->second.y = p.y;
                TouchPhase ph = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                              : ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
                // Read before the erase, which invalidates the iterator. Once erased, the id is
                // free for the next finger.
                int id = it->second.id;
                if (ph == TouchPhase::Ended) fingers_.erase(it);
                return touch(ph, id, p);
            }
            default: break;
        }
    }
    if (pending_.empty()) return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
}

}  // namespace kal

#ifdef __EMSCRIPTEN__
// The page calls this once it has written the picked file (tools/web/site/index.html).
// The page's text box, laid over the field that asked for the keyboard: what it holds
// and where its caret stands (in UTF-8 bytes) at every change, and Enter or its closing.
extern "C" EMSCRIPTEN_KEEPALIVE void kalovra_typed(const char* text, int caret) {
    kal::TextInputEvent ev{kal::TextInputEvent::Kind::Replace, text ? text : ""};
    // A negative caret becomes the start of the text; cast directly, -1 would be the largest
    // size_t.
    ev.caret = caret < 0 ? 0 : static_cast<size_t>(caret);
    kal::SdlWindow::handOverText(std::move(ev));
}
extern "C" EMSCRIPTEN_KEEPALIVE void kalovra_typed_key(int enter) {
    kal::SdlWindow::handOverText({kal::TextInputEvent::Kind::Key, {}, enter ? kal::TextKey::Enter : kal::TextKey::Escape});
}

extern "C" EMSCRIPTEN_KEEPALIVE void kalovra_picked(const char* path) {
    if (path && *path) kal::SdlWindow::handOverPicked(path);
}
#endif
