#include "setup/Setup.h"

#include <nlohmann/json.hpp>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Charsets.h"
#include "game/Game.h"
#include "game/PageSpecs.h"
#include "game/TextStyles.h"
#include "setup/Commands.h"
#include "setup/Layout.h"

namespace kal {

namespace {
std::shared_ptr<Group> layer(Group& parent, const char* name) {
    auto g = std::make_shared<Group>();
    g->name = name;
    parent.insert(g);
    return g;
}

const Color kBlack{0, 0, 0, 1};
}  // namespace

void Setup::registerScene() {
    SceneHandlers h;
    h.load = [this] { load(); };
    h.enter = [this](Group&) {
        game_.engine.scenes().change("s1", Transition::Fade, 1000);
        sGroup->alpha = 1;
    };
    game_.engine.scenes().add("s0", std::move(h), this);
}

void Setup::load() {
    if (loaded_) return;
    loaded_ = true;
    registerCharsets(game_.text);
    buildLayers();
    party.words = &game_.words;
    party.fillDefaultRoster(game_.engine.random());
    overlay.reset();
    party.firstplay = true;
    if (buildUnderTableFrame) buildUnderTableFrame();
    buildTableFrame();
    if (buildOverTableFrame) buildOverTableFrame();
    buildTitleAndCovers();
    buildPageHeader(1, "page.theme");
    themePage.build();
    buildButtons();
    buildPageHeader(2, "page.party");
    settings.build();
    buildPageHeader(3, "page.players");
    roster.buildHints();
    buildPageHeader(4, "");
    roster.buildEditPage();
    // A kept party comes back before the circle is first drawn.
    memory.restore();
    circle.reloadp();
    keyboard.build();
    help.build(*sGroup, "helpGroup", game_.words.get("help.title"), helpLines(game_.words));
    about.build(*sGroup, "aboutGroup", game_.words.get("about.title"), aboutLines(game_.words));
    // Back sits over the title page's "More Games": the second tap of a double tap on
    // Back would open the page again.
    help.onClose = about.onClose = [this] { overlay.closeCommands(); };
    own.build();
    // A file dropped on the window: a deck to import while the own prompts page shows,
    // else a photo for the player being edited.
    game_.engine.setFileDropHandler([this](const std::string& path) {
        if (own.isOpen())
            own.dropped(path);
        else
            roster.photoDropped(path);
    });
    memory.build();
    languagePage.build();
    game_.words.onChange([this] {
        const Texts& words = game_.words;
        help.setText(words.get("help.title"), helpLines(words));
        about.setText(words.get("about.title"), aboutLines(words));
        for (int i = 1; i < static_cast<int>(circle.pnt.size()); ++i) {
            circle.pnt[static_cast<size_t>(i)]->setText(party.name(i));
            PlayerCircle::fitName(*circle.pnt[static_cast<size_t>(i)]);
        }
    });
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
    shudGroup->x = stripX(0);
    shudGroup->pageWidth = kPageWidth;  // a control answers only on its own page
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
    for (auto [name, y] : {std::pair{"topbar", 0.f}, std::pair{"bottombar", 440.f}})
        ui.newLabel(*rGroup, pageBarSpec(name, 0, y));
    stitr = makeTitle(game_.text, game_.words.get("turn.title", {{"name", party.defaultName(1)}}), 160, 22, 0.75f);
    stitr->name = "stitr";
    rGroup->insert(stitr);

    ui::LabelSpec plate;
    plate.name = "moneylb1";
    // Wide enough for "Sound" at the table's size beside its switch, short of "Setting".
    plate.x = 58;
    plate.y = 443;
    plate.width = 166;
    plate.edge = ui::Edge::Plain;
    plate.fill = Color::rgb255(255, 255, 204);
    // Nearly solid: black on it reads at 15:1 whatever the backdrop shows through.
    plate.alpha = 0.9f;
    ui.newLabel(*rGroup, plate)->yScale = 0.88f;

    ui::SwitchSpec sw;
    sw.name = "SWITCHs";
    sw.caption = game_.words.get("table.sound");
    // Read at arm's length like every caption of the table: capitals 2.57 mm tall once
    // the bar's 0.88 has squeezed them.
    sw.fontSize = 20;
    sw.textColor = kBlack;
    sw.width = plate.width;
    sw.x = plate.x;
    sw.y = 443;
    sw.on = true;
    sw.edge = ui::Edge::Plain;
    sw.onChange = [this](bool on) { settings.swichc("SWITCHs", on); };
    ui.newSwitch(*rGroup, sw)->yScale = 0.88f;
    game_.words.onChange([this] {
        if (auto w = game_.ui.get("SWITCHs")) w->setCaption(game_.words.get("table.sound"));
    });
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

void Setup::buildPageHeader(int page, const char* key) {
    // The edit page's title is the player's name, set as the page opens.
    const bool named = *key != '\0';
    auto t = addPageBar(game_.ui, game_.text, *shudGroup, "hbar" + std::to_string(page), "stit" + std::to_string(page),
                        named ? game_.words.get(key) : "", pageX(page, 0));
    if (named) game_.words.onChange([this, t, key] { t->setText(game_.words.get(key)); });
    if (page == 4) stit4 = t;
}

// An icon on the left keeps a space from its caption.
std::string Setup::caption(const Command& c) const {
    std::string word = game_.words.get(c.caption);
    return c.place.icon > 0 && c.place.align == ui::Align::Left ? afterIcon(word) : word;
}

void Setup::buildButtons() {
    auto layerOf = [this](CommandLayer l) -> Group& {
        switch (l) {
            case CommandLayer::TableBar: return *rGroup;
            case CommandLayer::NextTurn: return *b1tp2Group;
            case CommandLayer::Panel: return *b1tp3Group;
            case CommandLayer::Confirm: return *setbGroup;
            case CommandLayer::Strip: break;
        }
        return *shudGroup;
    };
    auto& ui = game_.ui;
    for (const Command& c : commands()) {
        ui::ButtonSpec b = pageButtonSpec(c.widgetName(), caption(c), c.place.x, c.place.y, c.place.width, c.place.fontSize);
        b.icon = c.place.icon;
        b.align = c.place.align;
        b.frameGroup = c.place.frameGroup;
        const int id = static_cast<int>(c.id);
        b.onRelease = [this, id] { overlay.wtouch(id); };
        // Made in the strip first, then moved into its own layer.
        ui.newButton(*shudGroup, b);
        if (Group& layer = layerOf(c.layer); &layer != shudGroup.get()) ui.moveToLayer(b.name, layer);
    }
    game_.words.onChange([this] {
        for (const Command& c : commands())
            if (auto w = game_.ui.get(c.widgetName())) w->setCaption(caption(c));
    });
    ui.setEnabled(button::kNextTurn, false);
    ui.setAlpha(button::kCancel, 0);
    // Hand Pick's two buttons show only while the chosen player picks.
    for (const char* name : {button::kTruth, button::kDare, button::kPass}) {
        ui.setEnabled(name, false);
        ui.setAlpha(name, 0);
    }
}

void Setup::dumpInto(nlohmann::json& state) const {
    party.dumpInto(state);
    state["mnow"] = overlay.mnow();
    state["setst"] = overlay.setst() ? nlohmann::json(*overlay.setst()) : nlohmann::json(nullptr);
    state["set3lv"] = overlay.set3lv() ? nlohmann::json(*overlay.set3lv()) : nlohmann::json(nullptr);
    state["wtct"] = overlay.wtct;
    state["pednow"] = roster.pednow ? nlohmann::json(*roster.pednow) : nlohmann::json(nullptr);
    state["livePhotos"] = roster.livePhotos();
    state["poldx"] = roster.poldx;
    state["poldy"] = roster.poldy;
    state["keyhere"] = keyboard.keyhere;
    state["txtct"] = keyboard.txtct;
    state["txtold"] = keyboard.txtold;
    state["capon"] = keyboard.capon;
    state["soundOn"] = game_.engine.soundOn();
    memory.dumpInto(state);
    own.dumpInto(state);
}

}  // namespace kal
