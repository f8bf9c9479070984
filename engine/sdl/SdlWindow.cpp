#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/sdl/SdlPlatform.h"

namespace kal {

SdlWindow::SdlWindow(SdlPlatform& platform) : platform_(platform), start_(SDL_GetTicks64()) {}

long long SdlWindow::elapsedMs() { return static_cast<long long>(SDL_GetTicks64() - start_); }

void SdlWindow::beginFrame() { platform_.beginFrame(); }
void SdlWindow::endFrame() { platform_.endFrame(); }
void SdlWindow::idle(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

bool SdlWindow::pollInput(InputEvent& out) {
    auto touch = [&](TouchPhase phase, int id, float px, float py) {
        Vec2 p = platform_.toContent(px, py);
        out = {InputEvent::Kind::Touch, phase, id, p.x, p.y};
        return true;
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: out = {InputEvent::Kind::Quit}; return true;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_ESCAPE) {
                    out = {InputEvent::Kind::Quit};
                    return true;
                }
                if (ev.key.keysym.sym == SDLK_F11) platform_.toggleFullscreen();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) platform_.updateLayout();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    return touch(TouchPhase::Began, 0, ev.button.x, ev.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) return touch(TouchPhase::Moved, 0, ev.motion.x, ev.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    return touch(TouchPhase::Ended, 0, ev.button.x, ev.button.y);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 0, wh = 0;
                if (platform_.window()) SDL_GetWindowSize(platform_.window(), &ww, &wh);
                if (ev.type == SDL_FINGERDOWN && !fingers_.count(ev.tfinger.fingerId))
                    fingers_[ev.tfinger.fingerId] = static_cast<int>(fingers_.size()) + 1;
                auto it = fingers_.find(ev.tfinger.fingerId);
                if (it == fingers_.end()) break;
                TouchPhase ph = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                              : ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
                int id = it->second;
                if (ph == TouchPhase::Ended) fingers_.erase(it);
                return touch(ph, id, ev.tfinger.x * ww, ev.tfinger.y * wh);
            }
            default: break;
        }
    }
    return false;
}

}  // namespace kal
