#include "engine/ui/Theme.h"

namespace kal::ui {

namespace {
Color c(int r, int g, int b) { return Color::rgb255(r, g, b); }

ThemeRecord make(const char* name, const char* font, Color widget, Color button, Color field, Color bubble,
                 Color light, Color on, Color tickOutline, Color tickFill) {
    ThemeRecord t;
    t.name = name;
    t.font = font;
    t.widgetText = widget;
    t.buttonText = button;
    t.textFieldText = field;
    t.bubbleText = bubble;
    t.lightEdge = light;
    t.switchOn = on;
    t.tickOutline = tickOutline;
    t.tickFill = tickFill;
    return t;
}
}  // namespace

const std::vector<ThemeRecord>& builtinThemes() {
    static const std::vector<ThemeRecord> themes = [] {
        Color grey = c(100, 100, 100), pale = c(150, 150, 150), white = c(255, 255, 255);
        return std::vector<ThemeRecord>{
            make("theme_1", "Georgia", c(250, 250, 250), c(250, 250, 250), c(50, 50, 50), c(245, 255, 245),
                 c(185, 195, 185), white, c(0, 0, 0), c(200, 225, 225)),
            make("theme_2", "Gill Sans", c(50, 50, 50), c(50, 50, 50), c(0, 0, 0), c(0, 0, 0), c(255, 255, 255),
                 white, grey, pale),
            make("theme_3", "Gill Sans", c(250, 250, 255), c(250, 250, 255), c(50, 50, 50), c(250, 250, 255),
                 c(200, 200, 200), white, grey, pale),
            make("theme_4", "Gill Sans", c(50, 50, 55), c(50, 50, 55), c(50, 50, 50), c(40, 50, 40),
                 c(200, 200, 200), white, grey, pale),
            make("theme_5", "Georgia", c(50, 50, 55), c(240, 240, 240), c(50, 50, 50), c(40, 50, 40),
                 c(200, 200, 200), c(142, 162, 188), grey, pale),
        };
    }();
    return themes;
}

}  // namespace kal::ui
