// widget_gallery [OUT.png] [PIXELS_WIDE]: every widget kind of the toolkit in every state
// (normal, pressed, disabled, on and off), drawn through the offscreen SDL renderer.
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Toolkit.h"

using namespace kal;
using namespace kal::ui;

namespace {
const Color kBlack{0, 0, 0, 1};
const Color kTint = Color::rgb255(255, 255, 150);

// Holds a finger down on a widget so that it draws pressed.
void press(Engine& engine, int finger, float x, float y) { engine.touchEvent(TouchPhase::Began, finger, x, y); }

void heading(Toolkit& ui, Group& layer, const std::string& text, float y) {
    ui.newLabel(layer, {.caption = text, .x = 0, .y = y, .width = 320, .height = 22, .fontSize = 13,
                        .align = Align::Left, .textColor = Color::rgb255(255, 236, 170)});
}

void build(Engine& engine, Toolkit& ui, Group& page) {
    auto backdrop = std::make_shared<Box>(320, 480, Color::rgb255(46, 26, 62));
    backdrop->anchorX = backdrop->anchorY = 0;
    page.insert(backdrop);

    // A page header as the setup pages show it.
    ui.newLabel(page, {.name = "header", .caption = "WIDGET GALLERY", .x = 0, .y = 0, .width = 320, .fontSize = 20,
                       .textColor = Color::rgb255(255, 230, 150), .edge = Edge::Inset,
                       .fill = Color::rgb255(51, 51, 0), .alpha = 0.8f});

    heading(ui, page, " Push buttons: normal, pressed, disabled; icons left, right, centre", 42);
    auto button = [&](const char* name, const char* caption, float x, float y, float w, int icon, Align a) {
        return ui.newButton(page, {.name = name, .caption = caption, .x = x, .y = y, .width = w, .fontSize = 18,
                                   .icon = icon, .align = a, .tint = kTint, .textColor = kBlack});
    };
    button("b_normal", "Start", 58, 86, 100, 0, Align::Center);
    button("b_pressed", "Pressed", 160, 86, 100, 0, Align::Center);
    button("b_disabled", "Disabled", 262, 86, 100, 0, Align::Center);
    button("b_back", " Back", 58, 130, 108, 10, Align::Left);
    button("b_next", "Next", 262, 130, 108, 17, Align::Right);
    button("b_confirm", "OK", 160, 130, 84, 15, Align::Center);
    ui.setEnabled("b_disabled", false);

    heading(ui, page, " Labels, a framed group, a text field (editing, disabled)", 154);
    ui.newLabel(page, {.name = "l_inset", .caption = "Number of Players: 10", .x = 8, .y = 180, .width = 304,
                       .fontSize = 20, .textColor = kBlack, .frameGroup = "g1"});
    ui.newTextField(page, {.name = "t_field", .caption = "Enter Your Name...", .x = 8, .y = 222, .width = 150,
                           .textColor = Color::rgb255(20, 40, 20), .frameGroup = "g1"});
    ui.newTextField(page, {.name = "t_editing", .caption = "ALEX", .x = 162, .y = 222, .width = 74,
                           .textColor = Color::rgb255(20, 40, 20), .frameGroup = "g1"});
    ui.setEditing("t_editing", true);
    ui.newTextField(page, {.name = "t_disabled", .caption = "Off", .x = 240, .y = 222, .width = 72,
                           .textColor = Color::rgb255(20, 40, 20), .frameGroup = "g1"});
    ui.setEnabled("t_disabled", false);
    ui.newFrame(page, {.name = "f_group", .group = "g1", .alpha = 0.9f});
    ui.newLabel(page, {.name = "l_plain", .caption = "Plain frame", .x = 8, .y = 268, .width = 148, .fontSize = 16,
                       .textColor = kBlack, .edge = Edge::Plain, .fill = Color::rgb255(255, 255, 204, 0.85f)});
    ui.newLabel(page, {.name = "l_insetlabel", .caption = "Inset frame", .x = 164, .y = 268, .width = 148,
                       .fontSize = 16, .textColor = Color::rgb255(255, 255, 230), .edge = Edge::Inset,
                       .fill = Color::rgb255(51, 51, 0, 0.8f)});

    heading(ui, page, " Sliders: normal, dragged (value bubble), disabled", 312);
    ui.newSlider(page, {.name = "s_normal", .x = 2, .y = 334, .width = 104, .minimum = 2, .maximum = 18,
                        .value = 10});
    ui.newSlider(page, {.name = "s_dragged", .x = 108, .y = 334, .width = 104, .minimum = 0, .maximum = 100,
                        .value = 50});
    ui.newSlider(page, {.name = "s_disabled", .x = 214, .y = 334, .width = 104, .minimum = 0, .maximum = 100,
                        .value = 80});
    ui.setEnabled("s_disabled", false);

    heading(ui, page, " Radio buttons, switch: on, off, disabled", 372);
    for (auto [name, caption, y] : {std::tuple{"r_on", "Auto Random", 394.f}, {"r_off", "Hand Pick", 421.f}})
        ui.newRadio(page, {.name = name, .caption = caption, .group = "rg", .x = 4, .y = y, .width = 120,
                           .fontSize = 16, .textColor = kBlack});
    ui.newRadio(page, {.name = "r_dis", .caption = "Disabled", .group = "rg_d", .x = 4, .y = 448, .width = 120,
                       .fontSize = 16, .textColor = kBlack});
    ui.setEnabled("r_dis", false);
    auto toggle = [&](const char* name, float y, bool on) {
        ui.newSwitch(page, {.name = name, .caption = "Sound", .x = 130, .y = y, .width = 134, .fontSize = 14,
                            .textColor = Color::rgb255(255, 255, 230), .on = on, .edge = Edge::Plain,
                            .stroke = Color::rgb255(255, 255, 230, 0.6f)});
    };
    toggle("sw_on", 388, true);
    toggle("sw_off", 434, false);
    ui.newSwitch(page, {.name = "sw_on5", .theme = "theme_5", .x = 266, .y = 388, .width = 52, .on = true});
    ui.newSwitch(page, {.name = "sw_dis", .theme = "theme_5", .x = 266, .y = 434, .width = 52, .on = false});
    ui.setEnabled("sw_dis", false);

    // Pressed states: fingers held down.
    press(engine, 1, 160, 86);
    auto dragged = ui.get<Slider>("s_dragged");
    press(engine, 2, 108 + 72, 354);
    (void)dragged;
}

void buildBar(Engine& engine, Toolkit& ui, Group& page) {
    auto backdrop = std::make_shared<Box>(320, 480, Color::rgb255(46, 26, 62));
    backdrop->anchorX = backdrop->anchorY = 0;
    page.insert(backdrop);
    ui.newLabel(page, {.caption = "THEME SELECTION", .x = 0, .y = 0, .width = 320, .fontSize = 20,
                       .textColor = Color::rgb255(255, 230, 150), .edge = Edge::Inset,
                       .fill = Color::rgb255(51, 51, 0), .alpha = 0.8f});
    heading(ui, page, " Icon bar: marker on 1", 60);
    ui.newIconBar(page, {.name = "bar_idle", .x = 0, .y = 84, .width = 320, .icons = {41, 18, 38, 39, 40}});
    heading(ui, page, " Icon bar: icon 3 held (85 %), disabled below", 140);
    ui.newIconBar(page, {.name = "bar_held", .x = 0, .y = 164, .width = 320, .icons = {41, 18, 38, 39, 40}});
    ui.newIconBar(page, {.name = "bar_dis", .x = 0, .y = 214, .width = 320, .icons = {41, 18, 38, 39, 40}});
    ui.setEnabled("bar_dis", false);
    heading(ui, page, " The five themes: a button and a switch each", 270);
    const char* names[] = {"theme_1", "theme_2", "theme_3", "theme_4", "theme_5"};
    for (int i = 0; i < 5; ++i) {
        float y = 300 + i * 36.f;
        ui.newButton(page, {.theme = names[i], .caption = names[i], .x = 70, .y = y, .width = 128, .fontSize = 16});
        ui.newSwitch(page, {.theme = names[i], .x = 150, .y = y - 20, .width = 88, .on = i % 2 == 0});
        ui.newRadio(page, {.theme = names[i], .caption = "on", .group = names[i], .x = 246, .y = y - 13,
                           .width = 70, .fontSize = 15});
    }
    press(engine, 3, 160, 184);
}
}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "widget_gallery.png";
    int px = argc > 2 ? std::stoi(argv[2]) : 640;
    Console console;
    console.setEcho([](const std::string& l) { std::cerr << l << "\n"; });
    SdlPlatform platform({false, px, px * 3 / 2, false, KALOVRA_ASSETS_DIR}, console);
    if (!platform.ok()) return 1;
    int status = 0;
    for (int sheet = 1; sheet <= 2; ++sheet) {
        Engine engine(platform, 1);
        engine.console().setEcho([](const std::string& l) { std::cerr << l << "\n"; });
        Toolkit ui(engine);
        ui.loadThemes();
        auto page = std::make_shared<Group>();
        engine.stage().insert(page);
        if (sheet == 1)
            build(engine, ui, *page);
        else
            buildBar(engine, ui, *page);
        engine.advance(100);
        platform.beginFrame();
        engine.render();
        std::string file = out;
        if (sheet == 2) {
            auto dot = file.rfind('.');
            file = file.substr(0, dot) + "_2" + (dot == std::string::npos ? "" : file.substr(dot));
        }
        std::string err = platform.savePng(file, false);
        if (!err.empty()) {
            std::cerr << err << "\n";
            status = 1;
        } else {
            std::cout << file << "\n";
        }
    }
    return status;
}
