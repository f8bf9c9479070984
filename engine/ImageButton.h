#pragma once
#include <functional>
#include <string>

#include "engine/Display.h"

namespace kal {

class Engine;

// A button drawn from two pictures: the normal one, and the pressed one while a finger
// holds it. It acts when the touch that began on it is lifted over it; a touch that
// slid off and was lifted elsewhere does nothing.
class ImageButton : public Image {
public:
    ImageButton(Engine& engine, const std::string& normalFile, const std::string& pressedFile, float w, float h);
    const char* typeName() const override { return "imagebutton"; }
    void dumpExtra(nlohmann::json& j) const override;

    bool pressed() const { return pressedTouch_ >= 0; }
    const std::string& normalFile() const { return normal_.file; }
    const std::string& pressedFile() const { return pressed_.file; }

    // Called on the release over the button; the event's target is the button.
    std::function<void(const TouchEvent&)> onRelease;

private:
    struct Look {
        Texture texture;
        std::string file;
    };
    bool handle(const TouchEvent& ev);
    void show(const Look& look);

    Engine& engine_;
    Look normal_, pressed_;
    int pressedTouch_ = -1;
};

}  // namespace kal
