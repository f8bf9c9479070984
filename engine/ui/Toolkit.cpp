/*
 * Makes themed widgets, registers them by name and changes them through that registry. add()
 * builds a widget on its theme, places it, puts it in its layer and registers it; newFrame does
 * the same steps itself, since its box comes from widgets already in the layer. Changes by name
 * other than setPosition pass through forChange, which restores the stored position first. Widgets
 * are built on a reference to their theme, so a theme is loaded before the widgets that use it.
 */
#include "engine/ui/Toolkit.h"

#include "engine/Engine.h"

namespace kal::ui {

Toolkit::Toolkit(Engine& engine) : engine_(engine) {
    // The fallback has the sizes and colours of the first shipped theme, but load() is not called
    // on it, so its sheets stay empty.
    fallback_.record = builtinThemes().front();
    fallback_.record.name = "missing";
}

void Toolkit::loadThemes() {
    for (const auto& record : builtinThemes()) loadTheme(record);
}

void Toolkit::loadTheme(const ThemeRecord& record) {
    // A map keeps its elements in place, so loading a name again changes the same Theme object and
    // references held by widgets stay valid.
    Theme& t = themes_[record.name];
    // Emptied first, so nothing of an earlier load remains where a file is now missing.
    t = Theme{};
    t.record = record;
    t.load(engine_);
}

const Theme& Toolkit::theme(const std::string& name) {
    auto it = themes_.find(name);
    if (it != themes_.end()) return it->second;
    engine_.console().error("widget theme \"" + name + "\" is not loaded; drawing plain boxes");
    return fallback_;
}

void Toolkit::error(const std::string& name, const std::string& what) {
    engine_.console().error("widget \"" + name + "\" " + what);
}

template <class W, class Spec>
std::shared_ptr<W> Toolkit::add(Group& layer, const Spec& spec) {
    auto w = std::make_shared<W>(*this, theme(spec.theme), spec);
    w->x = w->storedX = spec.x;
    w->y = w->storedY = spec.y;
    w->alpha = spec.alpha;
    w->setFrameGroup(spec.frameGroup);
    layer.insert(w);
    // A widget without a name is not registered. A named one is also owned by the registry, so it
    // outlives its removal from the layer. A second bearer of a name is still made, shown and
    // returned, but calls by name reach the first.
    if (!spec.name.empty()) {
        if (widgets_.count(spec.name))
            error(spec.name, "is made twice; the name stays with the first one");
        else
            widgets_[spec.name] = w;
    }
    return w;
}

std::shared_ptr<Button> Toolkit::newButton(Group& layer, const ButtonSpec& spec) { return add<Button>(layer, spec); }
std::shared_ptr<Label> Toolkit::newLabel(Group& layer, const LabelSpec& spec) { return add<Label>(layer, spec); }
std::shared_ptr<Slider> Toolkit::newSlider(Group& layer, const SliderSpec& spec) { return add<Slider>(layer, spec); }
std::shared_ptr<Switch> Toolkit::newSwitch(Group& layer, const SwitchSpec& spec) { return add<Switch>(layer, spec); }
std::shared_ptr<IconBar> Toolkit::newIconBar(Group& layer, const IconBarSpec& spec) {
    return add<IconBar>(layer, spec);
}
std::shared_ptr<TextField> Toolkit::newTextField(Group& layer, const TextFieldSpec& spec) {
    return add<TextField>(layer, spec);
}

std::shared_ptr<RadioButton> Toolkit::newRadio(Group& layer, const RadioSpec& spec) {
    auto r = add<RadioButton>(layer, spec);
    if (!spec.group.empty()) {
        auto& members = radioGroups_[spec.group];
        // Radios that no longer exist must not count, or a group made anew would start with none
        // marked.
        std::erase_if(members, [](const auto& m) { return m.expired(); });
        r->setOn(members.empty());  // the first of a group starts marked
        members.push_back(r);
    }
    return r;
}

// Unmarks the whole group, `radio` included, so switching it on has to come last. A radio without
// a group has no entry here and is simply marked.
void Toolkit::mark(RadioButton& radio) {
    auto it = radioGroups_.find(radio.group());
    if (it != radioGroups_.end())
        for (auto& m : it->second)
            if (auto other = m.lock()) other->setOn(false);
    radio.setOn(true);
}

// Looks at direct children of the layer only. An empty group name gathers nothing, since it is
// what widgets outside any frame group carry.
std::vector<std::shared_ptr<Widget>> Toolkit::frameGroupMembers(const Group& layer, const std::string& group) const {
    std::vector<std::shared_ptr<Widget>> out;
    for (const auto& child : layer.children()) {
        auto w = std::dynamic_pointer_cast<Widget>(child);
        if (w && !group.empty() && w->frameGroup() == group) out.push_back(w);
    }
    return out;
}

std::shared_ptr<Frame> Toolkit::newFrame(Group& layer, const FrameSpec& spec) {
    // The box grows in the layer's coordinates: widgets covering (10, 10) to (50, 30) and (40, 20)
    // to (90, 60) give (10, 10) to (90, 60), and the frame is placed at 10, 10. Widgets made or
    // moved later are not taken in.
    Rect box = Rect::none();
    for (const auto& w : frameGroupMembers(layer, spec.group))
        box = box.united(w->localTransform().mapRect(w->localBounds()));
    if (box.empty()) {
        engine_.console().error("frame \"" + spec.name + "\": no widget of frame group \"" + spec.group +
                                "\" in its layer");
        box = {0, 0, 0, 0};
    }
    FrameSpec placed = spec;
    auto f = std::make_shared<Frame>(*this, theme(spec.theme), placed, box);
    f->x = f->storedX = box.left;
    f->y = f->storedY = box.top;
    f->alpha = spec.alpha;
    layer.insertAt(0, f);
    if (!spec.name.empty()) {
        if (widgets_.count(spec.name))
            error(spec.name, "is made twice; the name stays with the first one");
        else
            widgets_[spec.name] = f;
    }
    return f;
}

std::shared_ptr<Widget> Toolkit::get(const std::string& name) {
    auto it = widgets_.find(name);
    if (it == widgets_.end()) {
        error(name, "does not exist");
        return nullptr;
    }
    return it->second;
}

// The pointer stays valid after the return because the registry owns the widget.
Widget* Toolkit::forChange(const std::string& name) {
    auto w = get(name);
    if (!w) return nullptr;
    w->x = w->storedX;
    w->y = w->storedY;
    return w.get();
}

void Toolkit::setCaption(const std::string& name, const std::string& text) {
    auto w = get(name);
    if (!w) return;
    // Tested before forChange, so a refused call does not move the widget either.
    if (!w->hasCaption()) {
        error(name, "is a " + std::string(w->typeName()) + " and has no caption");
        return;
    }
    forChange(name)->setCaption(text);
}

std::string Toolkit::caption(const std::string& name) {
    auto w = get(name);
    return w ? w->caption() : std::string();
}

void Toolkit::setTextColor(const std::string& name, Color color) {
    if (auto* w = forChange(name)) w->setTextColor(color);
}

void Toolkit::setEnabled(const std::string& name, bool enabled) {
    if (auto* w = forChange(name)) w->setEnabled(enabled);
}

// An unknown name gives false too, after its console error.
bool Toolkit::isEnabled(const std::string& name) {
    auto w = get(name);
    return w && w->enabled();
}

void Toolkit::setAlpha(const std::string& name, float alpha) {
    // This is the widget's own opacity; the disabled fade sits on its skin, so neither overwrites
    // the other.
    if (auto* w = forChange(name)) w->alpha = alpha;
}

void Toolkit::setPosition(const std::string& name, float x, float y) {
    auto w = get(name);
    if (!w) return;
    // Both places change together, so the next change by name leaves the widget here.
    w->storedX = w->x = x;
    w->storedY = w->y = y;
}

void Toolkit::moveToLayer(const std::string& name, Group& layer) {
    auto w = get(name);
    if (!w) return;
    layer.insert(w);
    // The stored numbers stay the same and now count in the new layer's coordinates.
    forChange(name);
}

void Toolkit::setEditing(const std::string& name, bool editing) {
    auto w = get(name);
    if (!w) return;
    auto field = std::dynamic_pointer_cast<TextField>(w);
    if (!field) {
        error(name, "is a " + std::string(w->typeName()) + ", not a text field");
        return;
    }
    forChange(name);
    field->setEditing(editing);
}

}  // namespace kal::ui
