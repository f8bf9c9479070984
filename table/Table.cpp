#include "table/Table.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "backdrops/Backdrops.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Charsets.h"
#include "game/Game.h"
#include "game/TextStyles.h"
#include "setup/Avatar.h"
#include "setup/Commands.h"
#include "setup/Setup.h"

namespace kal {

Table::Table(Game& game) : piece(game), panel(game), countdown(game, this), game_(game) {}

void Table::registerScene() {
    // The in-game panel and the table's buttons live in the overlay's layers; what they
    // do is the table's.
    Setup& s0 = game_.s0;
    s0.buildUnderTableFrame = [this] { panel.buildVeil(); };
    s0.buildOverTableFrame = [this] { panel.buildFrame(); };
    const std::pair<CommandId, void (*)(Table&)> actions[] = {
        {CommandId::Setting, [](Table& t) { t.panel.open(); }},
        {CommandId::NextTurn, [](Table& t) { t.settd(); }},
        {CommandId::Truth, [](Table& t) { t.pick(PromptKind::Truth); }},
        {CommandId::Dare, [](Table& t) { t.pick(PromptKind::Dare); }},
        {CommandId::Pass, [](Table& t) { t.pass(); }},
        {CommandId::NewParty, [](Table& t) { t.panel.newParty(); }},
        {CommandId::ThemeSelection, [](Table& t) { t.panel.openPage(1); }},
        {CommandId::PartySetting, [](Table& t) { t.panel.openPage(2); }},
        {CommandId::PlayerEdit, [](Table& t) { t.panel.openPage(3); }},
        {CommandId::PanelBack, [](Table& t) { t.panel.close(); }},
    };
    // Bound by name, not as a structured binding: clang 14 cannot capture one.
    for (const auto& action : actions) s0.overlay.setAction(action.first, [this, act = action.second] { act(*this); });
    SceneHandlers h;
    h.load = [this] { registerTableCharsets(game_.text); };
    h.create = [this](Group& view) { create(view); };
    h.enter = [this](Group&) { enter(); };
    h.exit = [this](Group&) { exit(); };
    game_.engine.scenes().add("b1", std::move(h), this);
}

void Table::create(Group& view) {
    if (created_) return;
    created_ = true;
    Engine& e = game_.engine;
    Setup& s0 = game_.s0;

    for (const char* sound : {kSpinSound, kTickSound, kStopSound, kRevealSound, kTruthSound, kDareSound})
        e.loadSound(sound);

    piece.build(view);
    piece.mapback->id = kSurfaceId;
    piece.startMotion();
    themeBack = std::make_shared<Group>();
    themeBack->name = "themeBack";
    view.insert(themeBack);

    auto curtain = [&](const char* file, const char* name, float x) {
        auto img = e.newImage(file, 160, 399);
        img->name = name;
        // Opaque: closed, the table must not ghost through behind the prompt. It may stand
        // still under them until they open.
        img->curtain = true;
        img->setPosition(x, Game::ay);
        s0.b1Group->insert(img);
        return img;
    };
    mbk1 = curtain("cw1.png", "mbk1", kCurtainLeftRest);
    mbk2 = curtain("cw2.png", "mbk2", kCurtainRightRest);

    card = std::make_shared<Group>();
    card->name = "promptCard";
    card->alpha = 0;
    const float cardY = (kCardTop + kCardBottom) / 2, cardHeight = kCardBottom - kCardTop;
    cardEdge = std::make_shared<Box>(kCardWidth, cardHeight, Color{});
    cardEdge->name = "cardEdge";
    cardFace = std::make_shared<Box>(kCardWidth - 6, cardHeight - 6, Color{});
    cardFace->name = "cardFace";
    for (const auto& b : {cardEdge, cardFace}) {
        b->setPosition(Game::ax, cardY);
        card->insert(b);
    }
    colourCard(std::nullopt);
    s0.b1Group->insert(card);

    // Gold rings laid over an avatar's edge: the chosen one's, and where an aim points.
    auto ring = [&](const char* name) {
        auto img = e.newImage("icby.png");
        img->name = name;
        img->alpha = 0;
        img->setScale(kRingScale);
        return img;
    };
    chosenRing = ring("chosenRing");
    aimRing = ring("aimRing");

    faceb = e.newImageAt("bot2.png", kSharpDensity);
    faceb->name = "faceb";
    faceb->setPosition(Game::ax, Game::ay);
    faceb->setScale(kBottleScale);
    s0.botGroup->insert(faceb);

    // The placeholder is never seen: the text stays transparent until a reveal.
    mtb1 = makeDare(game_.text, game_.words.get("reveal.dare"), Game::ax, kPromptTop);
    mtb1->name = "mtb1";
    mtb1->alpha = 0;
    s0.b1Group->insert(mtb1);

    heading = makeTitle(game_.text, game_.words.get("reveal.dare"), Game::ax, kHeadingY, 0.75f);
    heading->name = "promptHeading";
    heading->alpha = 0;
    // Every new heading flies in, the pick's included.
    heading->flyIn(turnTitleFlyIn());
    s0.b1Group->insert(heading);
    for (auto* plate : {&chosenPlate, &spinnerPlate}) {
        *plate = std::make_shared<Box>(0, 0, kNamePlate);
        (*plate)->name = plate == &chosenPlate ? "chosenPlate" : "spinnerPlate";
        (*plate)->alpha = 0;
        s0.b1Group->insert(*plate);
    }
    for (auto* label : {&chosenName, &spinnerName}) {
        *label = makeNameTag(game_.text, "", Game::ax, kNameY);
        (*label)->name = label == &chosenName ? "chosenName" : "spinnerName";
        // Capitals 13.2 points tall: 2.7 mm, read from across the circle.
        (*label)->setScale(1.1f);
        (*label)->alpha = 0;
        s0.b1Group->insert(*label);
    }

    countdown.create(*s0.b1tp2Group);

    s0.rGroup->alpha = 1;
    game_.words.onChange([this] { relabel(); });
}

// A prompt on show stays as it was asked; the headings and the turn title change at once.
void Table::relabel() {
    Setup& s0 = game_.s0;
    s0.stitr->setText(turnTitle(nextSpinner()));
    renameLifted();
    if (heading->text().empty()) return;
    if (promptDeck_ < 0 && picking)
        heading->setText(game_.words.get("table.pick_heading"));
    else
        heading->setText(game_.words.get(promptKind == PromptKind::Truth ? "reveal.truth" : "reveal.dare"));
}

// The spin still takes its touches from the animated backdrop's surface beneath: the
// theme's pictures take none.
void Table::showTheme(int k) {
    if (k == themeShown_ || !themeBack) return;
    themeShown_ = k;
    themeBack->clear();
    if (k != 1) StillBackdrop(game_, k).build(*themeBack);
}

void Table::enter() {
    Setup& s0 = game_.s0;
    if (mtb1) mtb1->alpha = 0;
    if (heading) heading->alpha = 0;
    if (faceb) faceb->alpha = 1;
    showTheme(s0.themePage.shown());
    arm();
    // The game layer goes over the whole overlay, its own layers in their order.
    s0.sGroup->insert(s0.gameGroup);
    for (const auto& g : {s0.rGroup, s0.botGroup, s0.b1Group, s0.b1tp2Group, s0.b1tp3Group}) s0.gameGroup->insert(g);
    // The blocker raised as the party starts still has to cover the bars now showing.
    s0.sGroup->insert(s0.nbGroup);
    // The roster may have changed on a settings page since the title was written, even
    // before the first turn (player 1 renamed on the way in).
    s0.stitr->setText(turnTitle(nextSpinner()));
}

void Table::exit() {
    Engine& e = game_.engine;
    Setup& s0 = game_.s0;
    disarm();  // the fading table is no place to start a spin
    game_.ui.setEnabled(button::kNextTurn, false);
    tddown();
    hideRevealLettering(1);
    // The whir belongs to a bottle no one watches now (its ticks went with the table's
    // timers), the curtains and the sting to a reveal called off.
    for (const char* sound : {kSpinSound, kRevealSound, kTruthSound, kDareSound}) e.stopSound(sound, kSoundFadeMs);

    moveTo(mbk1, kCurtainLeftRest, std::nullopt, 1, Easing::Linear);
    moveTo(mbk2, kCurtainRightRest, std::nullopt, 1, Easing::Linear);
    // Avatars of a discarded circle stand nowhere now: only the circle's own go home.
    if (onCircle(spinnerAvatar_) && oldppodx) moveTo(spinnerAvatar_, oldppodx, oldppody, 1, Easing::Linear);
    if (onCircle(chosenAvatar_) && oldppedx) moveTo(chosenAvatar_, oldppedx, oldppedy, 1, Easing::Linear);
    moveTo(s0.b1tp2Group, std::nullopt, kPanelRest, 1, Easing::Linear);

    putBack(spinnerAvatar_);
    // Before the first spin (or after the circle was rebuilt) the spinner is whoever
    // spins next.
    if (!onCircle(spinnerAvatar_)) putBack(avatar(ppod));
    if (pped) {
        putBack(chosenAvatar_);
        s0.stitr->setText(turnTitle(nextSpinner()));
    }
}

std::shared_ptr<Avatar> Table::avatar(int i) const {
    const auto& pn = game_.s0.circle.pn;
    return i >= 1 && i < static_cast<int>(pn.size()) ? pn[static_cast<size_t>(i)] : nullptr;
}

bool Table::onCircle(const std::shared_ptr<Avatar>& a) const {
    const auto& pn = game_.s0.circle.pn;
    return a && std::find(pn.begin(), pn.end(), a) != pn.end();
}

void Table::lift(const std::shared_ptr<Avatar>& a) {
    if (a) game_.s0.b1Group->insert(a);
}

void Table::putBack(const std::shared_ptr<Avatar>& a) {
    if (!a) return;
    Setup& s0 = game_.s0;
    if (onCircle(a))
        s0.icGroup->insert(a);
    else if (a->parent() == s0.b1Group.get())
        s0.b1Group->remove(a);  // lifted from a circle that has since been rebuilt
}

std::string Table::turnTitle(int player) const {
    const auto& pnt = game_.s0.circle.pnt;
    std::string name;
    if (player >= 1 && player < static_cast<int>(pnt.size()) && pnt[static_cast<size_t>(player)])
        name = pnt[static_cast<size_t>(player)]->text();
    return game_.words.get("turn.title", {{"name", name}});
}

void Table::moveTo(const ObjectPtr& obj, std::optional<float> x, std::optional<float> y, long long ms, Easing easing) {
    if (!obj) return;
    TweenTo t;
    t.x = x;
    t.y = y;
    t.time = ms;
    t.easing = easing;
    game_.engine.tween(obj, t, this);
}

void Table::dumpInto(nlohmann::json& state) const {
    auto opt = [](const auto& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
    state["startt"] = opt(startt);
    state["ex"] = opt(ex);
    state["ey"] = opt(ey);
    state["rotation1"] = opt(rotation1);
    state["ppod"] = ppod;
    state["pped"] = opt(pped);
    state["oldppodx"] = opt(oldppodx);
    state["oldppody"] = opt(oldppody);
    state["oldppedx"] = opt(oldppedx);
    state["oldppedy"] = opt(oldppedy);
    state["promptKind"] = promptKind ? nlohmann::json(kindName(*promptKind)) : nlohmann::json(nullptr);
    state["promptTopic"] = promptKind ? nlohmann::json(promptTopic) : nlohmann::json(nullptr);
    state["promptText"] = promptKind ? nlohmann::json(promptText) : nlohmann::json(nullptr);
    state["picking"] = picking;
    // One count a seated player, seat 1 first.
    nlohmann::json counts = nlohmann::json::array();
    for (int i = 0; i < seatedPlayers() && i < static_cast<int>(passes.size()); ++i) counts.push_back(passes[static_cast<size_t>(i)]);
    state["passes"] = counts;
    state["passReady"] = passReady();
    countdown.dumpInto(state);
}

}  // namespace kal
