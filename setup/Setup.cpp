#include "setup/Setup.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/Charsets.h"
#include "game/Game.h"
#include "game/TextStyles.h"
#include "table/Table.h"

namespace kal {

namespace {
std::shared_ptr<Group> layer(Group& parent, const char* name) {
    auto g = std::make_shared<Group>();
    g->name = name;
    parent.insert(g);
    return g;
}

const Color kBlack{0, 0, 0, 1};
const Color kButtonTint = Color::rgb255(255, 255, 150);
}  // namespace

void Setup::registerScene() {
    SceneHandlers h;
    h.load = [this] { load(); };
    h.enter = [this](Group&) {
        game_.engine.scenes().change("s1", Transition::Fade, 1000);
        sGroup->alpha = 1;
    };
    game_.engine.scenes().add("s0", std::move(h));
}

void Setup::load() {
    if (loaded_) return;
    loaded_ = true;
    registerCharsets(game_.text);
    buildLayers();
    party.fillDefaultRoster(game_.engine.random());
    overlay.wtct = true;
    overlay.mnow = 0;
    party.firstplay = true;
    game_.b1.panel.buildVeil();
    buildTableFrame();
    game_.b1.panel.buildFrame();
    buildTitleAndCovers();
    buildPageHeader(1, "THEME SELECTION");
    themePage.build();
    buildButtons();
    buildPageHeader(2, "PARTY SETTING");
    settings.build();
    buildPageHeader(3, "PLAYER SETTING");
    roster.buildHints();
    buildPageHeader(4, "");
    roster.buildEditPage();
    circle.reloadp();
    keyboard.build();
}

void Setup::buildLayers() {
    Engine& e = game_.engine;
    sGroup = std::make_shared<Group>();
    sGroup->name = "sGroup";
    sGroup->alpha = 0;  // shown when "s0" is entered
    e.stage().insert(sGroup);

    bcovGroup = layer(*sGroup, "bcovGroup");
    naGroup = layer(*sGroup, "naGroup");
    naGroup->alpha = 0;
    icGroup = layer(*sGroup, "icGroup");
    icGroup->alpha = 0;
    shudGroup = layer(*sGroup, "shudGroup");
    shudGroup->x = 320;  // page 0 shows
    shudGroup->pageWidth = 320;  // a control answers only on its own page
    gameGroup = layer(*sGroup, "gameGroup");
    rGroup = layer(*gameGroup, "rGroup");
    rGroup->alpha = 0;
    botGroup = layer(*gameGroup, "botGroup");
    b1Group = layer(*gameGroup, "b1Group");
    b1tp2Group = layer(*gameGroup, "b1tp2Group");
    b1tp2Group->y = 150;  // "Next Turn" waits below the bottom edge
    b1tp3Group = layer(*gameGroup, "b1tp3Group");
    b1tp3Group->alpha = 0;
    setbGroup = layer(*sGroup, "setbGroup");
    setbGroup->alpha = 0;
    nbmGroup = layer(*sGroup, "nbmGroup");
    keyGroup = layer(*sGroup, "keyGroup");
    keyGroup->y = 260;
    nbGroup = layer(*sGroup, "nbGroup");
}

// The bars, turn title and sound switch that frame the bottle table.
void Setup::buildTableFrame() {
    auto& ui = game_.ui;
    for (auto [name, y] : {std::pair{"topbar", 0.f}, std::pair{"bottombar", 440.f}}) {
        ui::LabelSpec bar;
        bar.name = name;
        bar.y = y;
        bar.width = 320;
        bar.height = 40;
        bar.edge = ui::Edge::Inset;
        bar.fill = Color::rgb255(51, 51, 0);
        bar.alpha = 0.8f;
        ui.newLabel(*rGroup, bar);
    }
    stitr = makeTitle(game_.text, "PLAYER 1'S TURN", 160, 22, 0.75f);
    stitr->name = "stitr";
    rGroup->insert(stitr);

    ui::LabelSpec plate;
    plate.name = "moneylb1";
    plate.x = 92;
    plate.y = 443;
    plate.width = 136;
    plate.edge = ui::Edge::Plain;
    plate.fill = Color::rgb255(255, 255, 204);
    plate.alpha = 0.3f;
    ui.newLabel(*rGroup, plate)->yScale = 0.88f;

    ui::SwitchSpec sw;
    sw.name = "SWITCHs";
    sw.caption = "Sound";
    sw.fontSize = 14;
    sw.textColor = kBlack;
    sw.width = 134;
    sw.x = (320 - 134) / 2.f;
    sw.y = 443;
    sw.on = true;
    sw.edge = ui::Edge::Plain;
    sw.onChange = [this](bool on) { settings.swichc("SWITCHs", on); };
    ui.newSwitch(*rGroup, sw)->yScale = 0.88f;
}

void Setup::buildTitleAndCovers() {
    Engine& e = game_.engine;
    title = makeTitle(game_.text, "KALOVRA", -160, 140, 1.6f);
    title->name = "title";
    shudGroup->insert(title);

    auto cover = [&](const char* file, const char* name, float alpha, Group& into, float x, float y) {
        auto img = e.newImage(file);
        img->name = name;
        img->alpha = alpha;
        img->setPosition(x, y);
        into.insert(img);
        return img;
    };
    cov1 = cover("covw.png", "cov1", 0.4f, *shudGroup, 480, 240);
    cov2 = cover("covg.png", "cov2", 0.1f, *shudGroup, 480, 240);
    cov3 = cover("covw.png", "cov3", 0.4f, *bcovGroup, 480, 240);
    cov4 = cover("covg.png", "cov4", 0.1f, *bcovGroup, 480, 240);
    icby = cover("icby.png", "icby", 0.92f, *bcovGroup, 372, 91);
    covnb = cover("covw.png", "covnb", 0, *nbGroup, Game::ax, Game::ay);
    covnb->onTouch = Overlay::touchnb;
    covnbm = cover("covw.png", "covnbm", 0, *nbmGroup, Game::ax, Game::ay);
    covnbm->onTouch = Overlay::touchnb;
}

void Setup::buildPageHeader(int page, const char* text) {
    ui::LabelSpec bar;
    bar.name = "hbar" + std::to_string(page);
    bar.x = 320.f * static_cast<float>(page - 1);
    bar.width = 320;
    bar.height = 40;
    bar.edge = ui::Edge::Inset;
    bar.fill = Color::rgb255(51, 51, 0);
    bar.alpha = 0.8f;
    game_.ui.newLabel(*shudGroup, bar);
    auto t = makeTitle(game_.text, text, Game::ax * static_cast<float>(2 * page - 1), 22, 0.75f);
    t->name = "stit" + std::to_string(page);
    shudGroup->insert(t);
    if (page == 4) stit4 = t;
}

void Setup::buildButtons() {
    struct Row {
        int id;
        const char* caption;
        Group* layer;
        float x, y, width, fontSize;
        int icon;
        ui::Align align;
        const char* frameGroup;
    };
    const auto C = ui::Align::Center;
    const Row rows[] = {
        {7, " Back", shudGroup.get(), 53, 463, 108, 18, 10, ui::Align::Left, ""},
        {8, "Next", shudGroup.get(), 267, 463, 108, 18, 17, ui::Align::Right, ""},
        {10, "Delete", shudGroup.get(), 693, 426, 108, 18, 0, C, ""},
        {11, "Add", shudGroup.get(), 907, 426, 108, 18, 0, C, ""},
        {12, "OK", shudGroup.get(), 800, 260, 108, 18, 0, C, "mg26"},
        {13, "Cancel", shudGroup.get(), 800, 260, 108, 18, 0, C, "mg27"},
        {14, "Camera", shudGroup.get(), 1030, 192, 116, 16, 0, C, ""},
        {15, "Gallery", shudGroup.get(), 1210, 192, 116, 16, 0, C, ""},
        {16, "Previous", shudGroup.get(), 1030, 420, 116, 16, 0, C, ""},
        {17, "Next", shudGroup.get(), 1210, 420, 116, 16, 0, C, ""},
        {19, "Setting", rGroup.get(), 273, 461, 90, 12, 0, C, ""},
        {20, "Next Turn", b1tp2Group.get(), 160, 362, 188, 18, 0, C, ""},
        {22, "New Party", b1tp3Group.get(), 160, 110, 176, 16, 0, C, ""},
        {23, "Theme Selection", b1tp3Group.get(), 160, 150, 176, 16, 0, C, ""},
        {24, "Party Setting", b1tp3Group.get(), 160, 190, 176, 16, 0, C, ""},
        {25, "Player Edit", b1tp3Group.get(), 160, 230, 176, 16, 0, C, ""},
        {26, "Help", b1tp3Group.get(), 160, 285, 176, 16, 0, C, ""},
        {27, "More Games", b1tp3Group.get(), 160, 325, 176, 16, 0, C, ""},
        {28, "Back", b1tp3Group.get(), 160, 380, 88, 16, 0, C, ""},
        {29, "Start Party", shudGroup.get(), -160, 300, 168, 20, 0, C, ""},
        {31, "More Games", shudGroup.get(), -160, 420, 168, 20, 0, C, ""},
        {33, "Confirm", setbGroup.get(), 240, 463, 160, 20, 15, C, ""},
    };
    auto& ui = game_.ui;
    for (const Row& r : rows) {
        ui::ButtonSpec b;
        b.name = "mb" + std::to_string(r.id);
        b.caption = r.caption;
        b.x = r.x;
        b.y = r.y;
        b.width = r.width;
        b.fontSize = r.fontSize;
        b.icon = r.icon;
        b.align = r.align;
        b.tint = kButtonTint;
        b.textColor = kBlack;
        b.frameGroup = r.frameGroup;
        const int id = r.id;
        b.onRelease = [this, id] { overlay.wtouch(id); };
        // Made in the strip first, then moved into its own layer.
        ui.newButton(*shudGroup, b);
        if (r.layer != shudGroup.get()) ui.moveToLayer(b.name, *r.layer);
    }
    ui.setEnabled("mb20", false);
    ui.setAlpha("mb13", 0);
}

void Setup::dumpInto(nlohmann::json& state) const {
    party.dumpInto(state);
    state["mnow"] = overlay.mnow;
    state["setst"] = overlay.setst ? nlohmann::json(*overlay.setst) : nlohmann::json(nullptr);
    state["set3lv"] = overlay.set3lv ? nlohmann::json(*overlay.set3lv) : nlohmann::json(nullptr);
    state["wtct"] = overlay.wtct;
    state["pednow"] = roster.pednow ? nlohmann::json(*roster.pednow) : nlohmann::json(nullptr);
    state["poldx"] = roster.poldx;
    state["poldy"] = roster.poldy;
    state["keyhere"] = keyboard.keyhere;
    state["txtct"] = keyboard.txtct;
    state["txtold"] = keyboard.txtold;
    state["capon"] = keyboard.capon;
}

}  // namespace kal
