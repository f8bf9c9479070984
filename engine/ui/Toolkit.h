#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/IconBar.h"
#include "engine/ui/Label.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widget.h"

namespace kal {

class Engine;

namespace ui {

// The themed widget toolkit: themes, widgets and the by-name registry.
//
// Widgets are made into a layer and found again by name. Every call by name on a
// name no widget bears writes one console error line and changes nothing. Setting a
// property by name puts the widget back at its stored position: where it was made,
// or the last place given with setPosition.
class Toolkit {
public:
    explicit Toolkit(Engine& engine);
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // Loads "theme_1" to "theme_5" from their folders, in that order.
    void loadThemes();
    // Loads one record; a later record with the same name replaces the earlier one.
    void loadTheme(const ThemeRecord& record);
    // The loaded theme of that name; an unknown name writes a console error and gives
    // a theme without sheets, whose widgets draw as plain boxes.
    const Theme& theme(const std::string& name);
    bool hasTheme(const std::string& name) const { return themes_.count(name) > 0; }

    // --- making widgets: each goes on top of `layer` ---
    std::shared_ptr<Button> newButton(Group& layer, const ButtonSpec& spec);
    std::shared_ptr<Label> newLabel(Group& layer, const LabelSpec& spec);
    std::shared_ptr<Slider> newSlider(Group& layer, const SliderSpec& spec);
    std::shared_ptr<RadioButton> newRadio(Group& layer, const RadioSpec& spec);
    std::shared_ptr<Switch> newSwitch(Group& layer, const SwitchSpec& spec);
    std::shared_ptr<IconBar> newIconBar(Group& layer, const IconBarSpec& spec);
    std::shared_ptr<TextField> newTextField(Group& layer, const TextFieldSpec& spec);
    // A frame around every widget of `layer` in frame group `spec.group`, put at the
    // bottom of the layer. A group with no widget in the layer writes a console error
    // and gives an empty frame.
    std::shared_ptr<Frame> newFrame(Group& layer, const FrameSpec& spec);

    // --- finding widgets ---
    // The widget of that name, or nullptr after one console error line.
    std::shared_ptr<Widget> get(const std::string& name);
    template <class W>
    std::shared_ptr<W> get(const std::string& name) {
        auto w = get(name);
        if (!w) return nullptr;
        auto typed = std::dynamic_pointer_cast<W>(w);
        if (!typed) error(name, "is a " + std::string(w->typeName()) + ", not the kind of widget asked for");
        return typed;
    }
    // Asks quietly: no console line for an unknown name.
    bool has(const std::string& name) const { return widgets_.count(name) > 0; }
    std::vector<std::shared_ptr<Widget>> frameGroupMembers(const Group& layer, const std::string& group) const;

    // --- properties by name ---
    void setCaption(const std::string& name, const std::string& text);
    std::string caption(const std::string& name);
    void setTextColor(const std::string& name, Color color);
    void setEnabled(const std::string& name, bool enabled);
    bool isEnabled(const std::string& name);
    void setAlpha(const std::string& name, float alpha);
    // Moves the widget there and stores that as its position.
    void setPosition(const std::string& name, float x, float y);
    // Puts the widget on top of `layer`, at its stored position.
    void moveToLayer(const std::string& name, Group& layer);
    // Text fields: shows or hides the cursor after the text.
    void setEditing(const std::string& name, bool editing);

    Engine& engine() { return engine_; }
    // Marks `radio` and unmarks the others of its toggle group.
    void mark(RadioButton& radio);

private:
    template <class W, class Spec>
    std::shared_ptr<W> add(Group& layer, const Spec& spec);
    void error(const std::string& name, const std::string& what);
    // Looks up a widget for a property change and snaps it back to its stored place.
    Widget* forChange(const std::string& name);

    Engine& engine_;
    std::map<std::string, Theme> themes_;
    Theme fallback_;
    std::map<std::string, std::shared_ptr<Widget>> widgets_;
    std::map<std::string, std::vector<std::weak_ptr<RadioButton>>> radioGroups_;
};

}  // namespace ui
}  // namespace kal
