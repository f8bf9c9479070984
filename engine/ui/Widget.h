#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/DisplayObject.h"
#include "engine/ui/Theme.h"

namespace kal {
class Engine;
}

namespace kal::ui {

class Toolkit;

enum class Align { Left, Center, Right };

// The common part of every widget: a named group with a box of its own, drawn from
// one theme. Its parts live in a skin group whose origin is the box's top-left corner
// and which fades to the theme's disabled opacity while the widget is disabled, so the
// game's own opacity (`alpha`) stays what the game set.
class Widget : public Group {
public:
    Widget(Toolkit& kit, const Theme& theme, const char* kind, std::string name, float width, float height,
           float anchorX, float anchorY);
    const char* typeName() const override { return kind_; }
    Rect localBounds() const override;
    void dumpExtra(nlohmann::json& j) const override;

    // Widgets with a caption override these; the others have none.
    virtual bool hasCaption() const { return false; }
    virtual std::string caption() const { return {}; }
    virtual void setCaption(const std::string&) {}
    virtual void setTextColor(Color) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    float width() const { return width_; }
    float height() const { return height_; }
    const Theme& theme() const { return theme_; }
    const std::string& frameGroup() const { return frameGroup_; }
    void setFrameGroup(std::string g) { frameGroup_ = std::move(g); }

    // The place that setting a property by name puts the widget back to.
    float storedX = 0, storedY = 0;

protected:
    // Touches reach this only while the widget is enabled.
    virtual bool handleTouch(const TouchEvent& ev) = 0;
    // A press in progress is dropped when the widget is disabled.
    virtual void resetPress() {}
    // Lays the parts out again after a size change.
    virtual void layout() {}

    void playSound(int slot);
    void takeFocus(int touchId);
    // A press by one finger: it takes the touch focus as it begins, so the rest of that
    // touch comes here alone, and any other finger's moves and lifts are not the press's.
    void beginPress(int touchId) {
        press_ = touchId;
        takeFocus(touchId);
    }
    bool pressedBy(int touchId) const { return press_ >= 0 && touchId == press_; }
    bool pressHeld() const { return press_ >= 0; }
    void endPress() { press_ = -1; }
    Engine& engine() const;
    Group& skin() const { return *skin_; }
    // Touch point in the box's own coordinates (top-left corner at 0, 0).
    Vec2 toBox(float sx, float sy) const;
    std::shared_ptr<Caption> makeCaption(const std::string& text, float size, Color color);
    // Draws a caption at `size`, or smaller where it would be wider than `room`: a caption
    // in a longer language shrinks to fit, never cut.
    static void fitCaption(Caption& caption, float size, float room);
    std::shared_ptr<Image> sheetImage(int frame) const;
    std::shared_ptr<Image> iconImage(int icon, float size) const;
    void setSize(float w, float h);

    Toolkit& kit_;
    const Theme& theme_;

private:
    const char* kind_;
    float width_, height_;
    bool enabled_ = true;
    int press_ = -1;  // the finger holding a press, -1 for none
    std::string frameGroup_;
    std::shared_ptr<Group> skin_;
};

// Three sheet frames side by side: caps at the frame's width, the middle stretched.
class ThreeSlice {
public:
    ThreeSlice(Group& parent, const Theme& theme, int firstFrame, float capWidth, float height);
    void layout(float left, float top, float width);
    void setFrames(int firstFrame);
    void setTint(Color c);

private:
    const Theme& theme_;
    float cap_, height_;
    std::shared_ptr<Image> parts_[3];
};

// The text colour the game gave, or the theme's.
inline Color pick(const std::optional<Color>& given, Color themed) { return given ? *given : themed; }

}  // namespace kal::ui
