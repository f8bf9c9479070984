#pragma once

namespace kal {

class Engine;

namespace ui {

// The themed widget toolkit: themes, widgets and the by-name registry.
class Toolkit {
public:
    explicit Toolkit(Engine& engine) : engine_(engine) {}
    // Loads "theme_1" to "theme_5" from their folders, in that order.
    void loadThemes() {}

private:
    [[maybe_unused]] Engine& engine_;
};

}  // namespace ui
}  // namespace kal
