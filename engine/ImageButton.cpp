/*
 * An image that shows a second picture while pressed and calls onRelease when the touch lifts
 * inside it. handle() follows one touch by its id: Began takes the focus, Moved updates the look,
 * and Ended or Cancelled gives the focus back.
 */
#include "engine/ImageButton.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace kal {

ImageButton::ImageButton(Engine& engine, const std::string& normalFile, const std::string& pressedFile, float w,
                         float h)
    : engine_(engine), normal_{engine.texture(normalFile), normalFile}, pressed_{engine.texture(pressedFile), pressedFile} {
    width = w;
    height = h;
    show(normal_);
    onTouch = [this](const TouchEvent& ev) { return handle(ev); };
}

void ImageButton::show(const Look& look) {
    texture = look.texture;
    source = SourceRect{0, 0, look.texture.width, look.texture.height};
    file = look.file;
}

bool ImageButton::handle(const TouchEvent& ev) {
    switch (ev.phase) {
        case TouchPhase::Began:
            pressedTouch_ = ev.id;
            // shared_from_this() needs the button to be owned by a shared_ptr by the time a touch
            // arrives.
            engine_.touch().setFocus(shared_from_this(), ev.id);
            show(pressed_);
            return true;
        case TouchPhase::Moved:
            if (ev.id != pressedTouch_) return false;
            // Sliding off shows the normal look but keeps the press, so sliding back on presses it
            // again.
            show(hitTest(*this, ev.x, ev.y) ? pressed_ : normal_);
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (ev.id != pressedTouch_) return false;  // began elsewhere: not ours
            // The press, look and focus are all reset before onRelease runs, and a cancelled touch
            // never reaches it.
            pressedTouch_ = -1;
            show(normal_);
            engine_.touch().setFocus(nullptr, ev.id);
            if (ev.phase == TouchPhase::Ended && hitTest(*this, ev.x, ev.y) && onRelease) {
                auto act = onRelease;  // the handler may replace this button's handler
                act(ev);
            }
            return true;
        }
    }
    return true;
}

void ImageButton::dumpExtra(nlohmann::json& j) const {
    Image::dumpExtra(j);
    j["pressed"] = pressed();
}

}  // namespace kal
