// widget_gallery [OUT.png] [PIXELS_WIDE]: every widget kind of the toolkit in every state
// (normal, pressed, disabled, on and off), drawn through the offscreen SDL renderer.
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Toolkit.h"

using namespace kal;
using namespace kal::ui;

namespace {
// Draws two 320 by 480 pages of widgets and saves each as a PNG. The platform is made once in
// main, while each sheet gets its own Engine and Toolkit, has its page filled by build or
// buildBar, is advanced, rendered and written to disk. The page builders create widgets first,
// then change their state through the toolkit by name, and send the touches last, so a widget must
// exist under its name before a later step refers to it. Widgets of one section share a frameGroup
// string, which is also given to the frame made for that section.
const Color kBlack{0, 0, 0, 1};
const Color kTint = Color::rgb255(255, 255, 150);

// Holds a finger down on a widget so that it draws pressed.
void press(Engine& engine, int finger, float x, float y) { engine.touchEvent(TouchPhase::Began, finger, x, y); }

// The group does two jobs: it ties the heading to a section's frame, and it picks the colour. With
// a group the text is black, without one it is pale yellow.
void heading(Toolkit& ui, Group& layer, const std::string& text, float y, const std::string& group = "") {
    ui.newLabel(layer, {.caption = text, .x = 4, .y = y, .width = 312, .height = 24, .fontSize = 15,
                        .align = Align::Left,
                        .textColor = group.empty() ? Color::rgb255(255, 236, 170) : kBlack, .frameGroup = group});
}

// Takes the same string that the section's widgets carry as frameGroup, and is called once they
// have all been created. The frame's own name is derived from it, so "g_text" gives
// "frame_g_text".
void olive(Toolkit& ui, Group& layer, const std::string& group) {
    ui.newFrame(layer, {.name = "frame_" + group, .group = group, .alpha = 0.9f});
}

void build(Engine& engine, Toolkit& ui, Group& page) {
    // A page header as the setup pages show it.
    ui.newLabel(page, {.name = "header", .caption = "WIDGET GALLERY", .x = 0, .y = 0, .width = 320, .fontSize = 20,
                       .textColor = Color::rgb255(255, 230, 150), .edge = Edge::Inset,
                       .fill = Color::rgb255(51, 51, 0), .alpha = 0.8f});

    heading(ui, page, "Buttons: normal, pressed, disabled", 44, "g_buttons");
    // Here x and y are the centre of the button, unlike the labels, whose x is the left edge. A
    // width of 100 at x 58, 160 and 262 therefore spans 8 to 108, 110 to 210 and 212 to 312, which
    // leaves gaps of 2.
    auto button = [&](const char* name, const char* caption, float x, float y, float w, int icon, Align a) {
        return ui.newButton(page, {.name = name, .caption = caption, .x = x, .y = y, .width = w, .fontSize = 18,
                                   .icon = icon, .align = a, .tint = kTint, .textColor = kBlack,
                                   .frameGroup = "g_buttons"});
    };
    button("b_normal", "Start", 58, 90, 100, 0, Align::Center);
    button("b_pressed", "Pressed", 160, 90, 100, 0, Align::Center);
    button("b_disabled", "Disabled", 262, 90, 100, 0, Align::Center);
    button("b_back", " Back", 58, 134, 108, 10, Align::Left);
    button("b_next", "Next", 262, 134, 108, 17, Align::Right);
    button("b_confirm", "OK", 160, 134, 84, 15, Align::Center);
    ui.setEnabled("b_disabled", false);
    olive(ui, page, "g_buttons");

    heading(ui, page, "Label; text fields: shown, editing, disabled", 162, "g_text");
    ui.newLabel(page, {.name = "l_caption", .caption = "Number of Players: 10", .x = 4, .y = 184, .width = 312,
                       .fontSize = 24, .textColor = kBlack, .frameGroup = "g_text"});
    auto field = [&](const char* name, const char* text, float x, float w) {
        ui.newTextField(page, {.name = name, .caption = text, .x = x, .y = 226, .width = w,
                               .textColor = Color::rgb255(20, 40, 20), .frameGroup = "g_text"});
    };
    // The three fields fill one row with gaps of 2: 6 to 166, 168 to 242 and 244 to 314.
    field("t_field", "Enter Your Name...", 6, 160);
    field("t_editing", "ALEX", 168, 74);
    field("t_disabled", "Off", 244, 70);
    ui.setEditing("t_editing", true);
    ui.setEnabled("t_disabled", false);
    olive(ui, page, "g_text");

    ui.newLabel(page, {.name = "l_plain", .caption = "Plain frame", .x = 4, .y = 274, .width = 152, .fontSize = 16,
                       .textColor = kBlack, .edge = Edge::Plain, .fill = Color::rgb255(255, 255, 204, 0.85f)});
    ui.newLabel(page, {.name = "l_inset", .caption = "Inset frame", .x = 164, .y = 274, .width = 152,
                       .fontSize = 16, .textColor = Color::rgb255(255, 255, 230), .edge = Edge::Inset,
                       .fill = Color::rgb255(51, 51, 0, 0.8f)});

    heading(ui, page, "Sliders: normal, dragged, disabled", 320, "g_sliders");
    // Each start is the previous one plus the slider width of 104, so the sliders touch and the
    // last ends at 316. The three arrays are read with the same index and must stay equally long.
    float sx[] = {4, 108, 212};
    const char* sn[] = {"s_normal", "s_dragged", "s_disabled"};
    int sv[] = {10, 50, 80};
    for (int i = 0; i < 3; ++i)
        ui.newSlider(page, {.name = sn[i], .x = sx[i], .y = 346, .width = 104, .minimum = 0, .maximum = 100,
                            .value = sv[i], .frameGroup = "g_sliders"});
    ui.setEnabled("s_disabled", false);
    olive(ui, page, "g_sliders");

    // Only the first entry spells out std::tuple. Its deduced type, three const char pointers and
    // a float, also serves the braced entries after it, so the y values keep their f suffix.
    for (auto [name, caption, group, y] : {std::tuple{"r_on", "Auto Random", "rg", 396.f},
                                           {"r_off", "Hand Pick", "rg", 423.f},
                                           {"r_dis", "Disabled", "rg_d", 450.f}})
        ui.newRadio(page, {.name = name, .caption = caption, .group = group, .x = 4, .y = y, .width = 128,
                           .fontSize = 16, .textColor = kBlack, .frameGroup = "g_radio"});
    ui.setEnabled("r_dis", false);
    olive(ui, page, "g_radio");
    auto toggle = [&](const char* name, float y, bool on) {
        ui.newSwitch(page, {.name = name, .caption = "Sound", .x = 140, .y = y, .width = 134, .fontSize = 14,
                            .textColor = kBlack, .on = on, .edge = Edge::Plain, .frameGroup = "g_switch"});
    };
    toggle("sw_on", 394, true);
    toggle("sw_off", 436, false);
    olive(ui, page, "g_switch");

    // Pressed states: fingers held down.
    press(engine, 1, 160, 90);
    // This lands 72 units into the 104 wide s_dragged, right of its middle, and 20 below its top.
    // It uses another finger number than the press before it, and neither finger is lifted, so
    // both are still down when the page is drawn.
    press(engine, 2, 108 + 72, 366);
}

void buildBar(Engine& engine, Toolkit& ui, Group& page) {
    ui.newLabel(page, {.caption = "THEME SELECTION", .x = 0, .y = 0, .width = 320, .fontSize = 20,
                       .textColor = Color::rgb255(255, 230, 150), .edge = Edge::Inset,
                       .fill = Color::rgb255(51, 51, 0), .alpha = 0.8f});
    heading(ui, page, "Icon bar: marker on 1", 46);
    ui.newIconBar(page, {.name = "bar_idle", .x = 0, .y = 72, .width = 320, .icons = {41, 18, 38, 39, 40}});
    heading(ui, page, "Icon bar: icon 3 held (85 %), then disabled", 118);
    ui.newIconBar(page, {.name = "bar_held", .x = 0, .y = 144, .width = 320, .icons = {41, 18, 38, 39, 40}});
    ui.newIconBar(page, {.name = "bar_dis", .x = 0, .y = 188, .width = 320, .icons = {41, 18, 38, 39, 40}});
    ui.setEnabled("bar_dis", false);
    heading(ui, page, "The five themes, with their own colours", 226);
    const char* names[] = {"theme_1", "theme_2", "theme_3", "theme_4", "theme_5"};
    for (int i = 0; i < 5; ++i) {
        // The rows are 36 apart, from 270 to 414. This y is the button's centre, so the switch and
        // the radio button subtract 20 and 13 to line up with it; in the first row they get 250
        // and 257.
        float y = 270 + i * 36.f;
        ui.newButton(page, {.theme = names[i], .caption = names[i], .x = 70, .y = y, .width = 128, .fontSize = 16});
        // Even indexes are on, so themes 1, 3 and 5 show the switch on and themes 2 and 4 show it
        // off.
        ui.newSwitch(page, {.theme = names[i], .x = 150, .y = y - 20, .width = 88, .on = i % 2 == 0});
        // The theme name doubles as the radio group, which gives each row a group of its own.
        ui.newRadio(page, {.theme = names[i], .caption = "on", .group = names[i], .x = 246, .y = y - 13,
                           .width = 70, .fontSize = 15});
    }
    // Disabled: a switch on and off, and a marked radio button.
    ui.newSwitch(page, {.name = "sw_dis_on", .x = 4, .y = 438, .width = 96, .on = true});
    ui.newSwitch(page, {.name = "sw_dis_off", .x = 104, .y = 438, .width = 96});
    ui.newRadio(page, {.name = "r_dis_on", .caption = "disabled", .group = "rd", .x = 208, .y = 445, .width = 110,
                       .fontSize = 15});
    for (const char* n : {"sw_dis_on", "sw_dis_off", "r_dis_on"}) ui.setEnabled(n, false);
    // The bar is 320 wide with five icons, so x 160 is its middle and falls on the third icon. The
    // y is 20 below the top of bar_held at 144.
    press(engine, 3, 160, 164);
}
}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "widget_gallery.png";
    int px = argc > 2 ? std::stoi(argv[2]) : 640;
    Console console;
    // Console lines go to stderr, apart from the names of the saved files, which main prints to
    // stdout.
    console.setEcho([](const std::string& l) { std::cerr << l << "\n"; });
    // The height keeps the 2 to 3 shape of the page: 640 wide gives 960 high, or two pixels per
    // page unit. Multiplying before dividing matters, because 3 / 2 alone would be 1 in integer
    // arithmetic.
    SdlPlatform platform({.window = false, .width = px, .height = px * 3 / 2, .audio = false, .assetsDir = KALOVRA_ASSETS_DIR},
                         console);
    if (!platform.ok()) return 1;
    int status = 0;
    for (int sheet = 1; sheet <= 2; ++sheet) {
        // A new engine for each sheet keeps the widgets and held fingers of the first out of the
        // second. The platform outlives both.
        Engine engine(platform, 1);
        engine.console().setEcho([](const std::string& l) { std::cerr << l << "\n"; });
        Toolkit ui(engine);
        ui.loadThemes();
        auto backdrop = std::make_shared<Box>(320, 480, Color::rgb255(46, 26, 62));
        backdrop->anchorX = backdrop->anchorY = 0;
        engine.stage().insert(backdrop);
        auto page = std::make_shared<Group>();
        engine.stage().insert(page);
        if (sheet == 1)
            build(engine, ui, *page);
        else
            buildBar(engine, ui, *page);
        // Widgets and touches are in place before this step, and it runs before rendering, so the
        // picture shows the state it leaves behind.
        engine.advance(100);
        platform.beginFrame();
        engine.render();
        std::string file = out;
        if (sheet == 2) {
            // The suffix goes before the last dot: "a.b.png" becomes "a.b_2.png". Without a dot,
            // substr takes the whole name and "gallery" becomes "gallery_2". The first sheet keeps
            // the name as given.
            auto dot = file.rfind('.');
            file = file.substr(0, dot) + "_2" + (dot == std::string::npos ? "" : file.substr(dot));
        }
        // An empty string means the file was saved; otherwise it holds the message to print.
        std::string err = platform.savePng(file, false);
        if (!err.empty()) {
            std::cerr << err << "\n";
            // A failed save is remembered for the exit code, but the loop goes on, so the second
            // sheet is still attempted when the first could not be written.
            status = 1;
        } else {
            std::cout << file << "\n";
        }
    }
    return status;
}
