#include <algorithm>
#include <functional>
#include <string>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TextStyles.h"
#include "setup/Avatar.h"
#include "setup/Commands.h"
#include "setup/Setup.h"
#include "table/Table.h"

namespace kal {

namespace {
constexpr const char* kPickButtons[] = {button::kTruth, button::kDare};
constexpr float kSpinnerCornerX = 40, kChosenCornerX = 280, kCornerY = 130;
constexpr float kSpentPassAlpha = 0.4f;
// A truth is told on night blue edged in silver, a dare on wine edged in gold, the choice
// under Hand Pick on plum: each dark enough that white and gold read on it at 7:1 and more.
struct CardColours {
    Color edge, face;
};
constexpr CardColours kTruthCard{{0.69f, 0.78f, 0.93f, 1}, {0.07f, 0.11f, 0.33f, 1}};
constexpr CardColours kDareCard{{0.91f, 0.71f, 0.29f, 1}, {0.30f, 0.03f, 0.09f, 1}};
constexpr CardColours kChoiceCard{{0.91f, 0.71f, 0.29f, 1}, {0.17f, 0.06f, 0.20f, 1}};
constexpr float kHeadingScale = 0.75f;
}  // namespace

void Table::settt() {
    Engine& e = game_.engine;
    Setup& s0 = game_.s0;
    // The bottle has come to rest: the phone in the middle of the circle buzzes once.
    e.platform().vibrate(kRestBuzzMs);
    e.playSound(kStopSound);
    e.playSound(kRevealSound);
    curtainsMeetAt_ = e.now() + kRevealMs;
    mtb1->alpha = 1;
    heading->alpha = 1;
    promptKind.reset();
    promptTopic.clear();
    promptText.clear();
    // Laid out afresh even when the same text comes twice in a row: the last fly-out
    // left every glyph hidden far below.
    mtb1->setText("");
    heading->setText("");
    promptDeck_ = promptIndex_ = -1;
    colourCard(std::nullopt);
    countdown.hide();
    ++turns_;
    game_.ui.setEnabled(button::kPass, false);
    picking = s0.settings.handPick();
    // Under Hand Pick the pass shows once there is a prompt to pass; it is live once
    // "Next Turn" is.
    game_.ui.setAlpha(button::kPass, picking ? 0.f : passReady() ? 1.f : kSpentPassAlpha);
    if (picking) {
        setHeading(game_.words.get("table.pick_heading"));
        showPickButtons(true);
    } else {
        drawPrompt(drawKind(e.random(), 100 - s0.party.tdpn));
    }

    // Both avatars of a turn whose circle has since been rebuilt are gone from the table.
    if (!onCircle(spinnerAvatar_)) spinnerAvatar_.reset();
    if (!onCircle(chosenAvatar_)) chosenAvatar_.reset();
    // The chosen player is marked the moment the bottle stops: a gold ring springs up
    // round their avatar and rides with it to its corner.
    if (chosenAvatar_) {
        chosenRing->setPosition(chosenAvatar_->x, chosenAvatar_->y);
        chosenRing->alpha = 1;
        chosenRing->setScale(kRingScale * 1.6f);
        TweenTo pop;
        pop.xScale = pop.yScale = kRingScale;
        pop.time = 500;
        pop.easing = Easing::OutElastic;
        e.tween(chosenRing, pop, this);
    }
    lift(spinnerAvatar_);
    lift(chosenAvatar_);
    if (chosenAvatar_) game_.s0.b1Group->insert(chosenRing);

    moveTo(mbk1, kCurtainLeftShown, std::nullopt, kRevealMs, Easing::Linear);
    moveTo(mbk2, kCurtainRightShown, std::nullopt, kRevealMs, Easing::Linear);
    fade(card, 1, kRevealMs);
    // A player who picked themself is the one the prompt speaks to: the reader's corner.
    const bool twoPlayers = spinnerAvatar_ != chosenAvatar_;
    if (twoPlayers) moveTo(spinnerAvatar_, kSpinnerCornerX, kCornerY, kRevealMs, Easing::Linear);
    moveTo(chosenAvatar_, kChosenCornerX, kCornerY, kRevealMs, Easing::Linear);
    if (chosenAvatar_) moveTo(chosenRing, kChosenCornerX, kCornerY, kRevealMs, Easing::Linear);
    moveTo(s0.b1tp2Group, std::nullopt, 0, kRevealMs, Easing::OutBounce);

    // Each name rides up from the circle under its avatar, fading in on the way.
    // Each name rides up on its plate.
    auto arrive = [&](const std::shared_ptr<BitmapText>& label, const std::shared_ptr<Box>& plate, int player,
                      float cornerX, const std::shared_ptr<Avatar>& avatar) {
        nameUnder(*label, player, cornerX);
        fitPlate(*plate, *label);
        const float nameY = label->y;
        for (const ObjectPtr& o : {ObjectPtr(label), ObjectPtr(plate)}) {
            TweenTo t;
            t.x = o->x;
            t.y = o->y;
            t.alpha = 1;
            t.time = kRevealMs;
            // Each rides up from under the avatar, the plate where it stands to the name.
            if (avatar) o->setPosition(avatar->x, avatar->y + (kNameY - kCornerY) + (o->y - nameY));
            o->alpha = 0;
            e.tween(o, t, this);
        }
    };
    if (pped) arrive(chosenName, chosenPlate, *pped, kChosenCornerX, chosenAvatar_);
    if (twoPlayers) arrive(spinnerName, spinnerPlate, ppod, kSpinnerCornerX, spinnerAvatar_);

    e.after(kRevealMs, [this] { tp2on(); }, this);
}

std::function<bool(const Prompt&)> Table::fitsThisTurn() const {
    // A player who chose themself cannot kiss or toast the spinner, and a seat prompt
    // would point back at the one asked in a party too small for it: such prompts wait.
    // Every language's decks tag their spinner prompts; a line written without the tag
    // (an own prompt, a group's deck folder) is known by the English word.
    const bool self = pped == ppod;
    const int seated = seatedPlayers();
    return [self, seated](const Prompt& q) {
        if (q.minPlayers > seated) return false;
        return !self || (!q.aboutSpinner && shownPrompt(q.text).find("SPINNER") == std::string::npos);
    };
}

void Table::drawPrompt(PromptKind kind) {
    Engine& e = game_.engine;
    Decks& decks = game_.decks;
    const int topic = game_.s0.settings.topic(kind);
    // A topic whose deck could not be read lends its turn to the next one that has
    // prompts, of the same kind first. Each such deck was told at start-up.
    int deck = -1;
    const Prompt* p = nullptr;
    auto tryKind = [&](PromptKind k, int first, const std::function<bool(const Prompt&)>& f) {
        if (first == kOwnTopic) {
            deck = decks.index(k, kOwnTopic);
            p = decks.draw(deck, e.random(), f);
            first = 0;
        }
        for (int i = 0; i < kTopicsPerKind && !p; ++i) {
            deck = decks.index(k, (first + i) % kTopicsPerKind);
            p = decks.draw(deck, e.random(), f);
        }
    };
    const PromptKind other = kind == PromptKind::Truth ? PromptKind::Dare : PromptKind::Truth;
    // Only where no deck has a prompt that fits does one that does not come.
    for (const auto& f : {fitsThisTurn(), std::function<bool(const Prompt&)>{}}) {
        if (!p) tryKind(kind, topic, f);
        if (!p) tryKind(other, game_.s0.settings.topic(other), f);
    }
    if (!p) {
        setHeading(game_.words.get(kind == PromptKind::Truth ? "reveal.truth" : "reveal.dare"));
        colourCard(kind);
        sting(kind);
        e.console().error("no prompt to draw: every deck is empty");
        return;
    }
    showPrompt(deck, *p);
    sting(*promptKind);  // a pass later draws in silence: the sting is the reveal's
}

void Table::showPrompt(int deck, const Prompt& p) {
    Engine& e = game_.engine;
    const DeckInfo info = game_.decks.info(deck);
    promptDeck_ = deck;
    promptIndex_ = static_cast<int>(&p - game_.decks.prompts(deck).data());
    promptKind = info.kind;
    promptTopic = info.topic;
    promptText = p.namesOther() ? withOther(p.text, nameOf(otherPlayer())) : p.text;
    setHeading(game_.words.get(info.kind == PromptKind::Truth ? "reveal.truth" : "reveal.dare"));
    colourCard(info.kind);
    mtb1->setText(shownPrompt(promptText, game_.decks.language()));
    fitPrompt();
    countdown.set(p.seconds);
    e.console().log(std::string(kindName(info.kind)) + ", " + info.topic + ": " + game_.decks.source(deck) + ":" +
                    std::to_string(p.line));
    tdstart();
}

void Table::fitPrompt() {
    const Charset* cs = game_.text.charset(mtb1->options().charset);
    if (!cs) return;
    TextOptions o = mtb1->options();
    o.lineSpacing = kPromptLineSpacing;
    const float cap = cs->capHeight * cs->scale, pitch = (cs->lineHeight() + o.lineSpacing) * cs->scale;
    const float room = kPromptBottom - kPromptTop;
    // Tried from the largest size down, a hundredth at a time; below the smallest only
    // what fits nowhere else goes, so it still stays on the card.
    float scale = kPromptLargest, height = 0;
    size_t lines = 0;
    for (;; scale -= 0.01f) {
        o.wrapWidth = kPromptWidth / scale;
        const TextLayout l = layoutText(*cs, mtb1->text(), o);
        lines = l.lines.size();
        // From the first line's cap line to the last one's baseline.
        height = (static_cast<float>(lines > 0 ? lines - 1 : 0) * pitch + cap) * scale;
        if ((height <= room && l.widest * scale <= kPromptWidth) || scale <= 0.5f) break;
    }
    if (scale < kPromptSmallest)
        game_.engine.console().log("prompt of " + std::to_string(lines) + " lines drawn under its smallest size");
    mtb1->setWrap(o.wrapWidth, o.lineSpacing);
    mtb1->setScale(scale);
    // The prompt hangs from just under the heading, however many lines it takes: its
    // capitals' top stands there. Letters sit centred on their lines.
    mtb1->y = kPromptTop + height / 2;
}

void Table::colourCard(std::optional<PromptKind> kind) {
    const CardColours& c = !kind ? kChoiceCard : *kind == PromptKind::Truth ? kTruthCard : kDareCard;
    cardEdge->tint = c.edge;
    cardFace->tint = c.face;
}

void Table::setHeading(const std::string& text) {
    heading->setText(text);
    // A long heading keeps to the card.
    const float widest = heading->layout().widest;
    heading->setScale(widest * kHeadingScale > kPromptWidth ? kPromptWidth / widest : kHeadingScale);
}

void Table::renameLifted() {
    // A name the game gave is the language's: one shown under a lifted avatar follows.
    if (chosenName && chosenName->alpha > 0 && pped) {
        nameUnder(*chosenName, *pped, kChosenCornerX);
        fitPlate(*chosenPlate, *chosenName);
    }
    if (spinnerName && spinnerName->alpha > 0) {
        nameUnder(*spinnerName, ppod, kSpinnerCornerX);
        fitPlate(*spinnerPlate, *spinnerName);
    }
}

void Table::fitPlate(Box& plate, const BitmapText& label) {
    plate.width = label.layout().widest * label.xScale + 10;
    // An accent over a capital (JOÃO, ÇAĞLA) stands on the plate, not on the curtain:
    // the plate reaches up as far as the name's letters do.
    const float bottom = label.y + kNamePlateHeight / 2;
    float top = label.y - kNamePlateHeight / 2;
    if (const Rect r = label.localBounds(); !r.empty()) top = std::min(top, label.y + r.top * label.yScale);
    plate.height = bottom - top;
    plate.setPosition(label.x, (top + bottom) / 2);
}

void Table::fade(const ObjectPtr& obj, float to, long long ms) {
    if (!obj) return;
    TweenTo t;
    t.alpha = to;
    t.time = ms;
    game_.engine.tween(obj, t, this);
}

bool Table::passReady() const {
    if (!pped || *pped < 1 || *pped > PartyState::kMaxPlayers) return false;
    const int last = lastPassTurn_[static_cast<size_t>(*pped - 1)];
    return last == 0 || turns_ - last >= seatedPlayers();
}

void Table::pass() {
    if (!promptKind || picking || promptDeck_ < 0 || !passReady()) return;
    Decks& decks = game_.decks;
    const auto& all = decks.prompts(promptDeck_);
    if (promptIndex_ < 0 || promptIndex_ >= static_cast<int>(all.size())) return;
    const Prompt& passed = all[static_cast<size_t>(promptIndex_)];
    auto fits = fitsThisTurn();
    const Prompt* p = decks.draw(promptDeck_, game_.engine.random(),
                                 [&](const Prompt& q) { return &q != &passed && fits(q); });
    // A deck with nothing else to ask leaves the prompt, and the pass, where they are.
    if (!p) return;
    decks.putBack(promptDeck_, passed, game_.engine.random());
    const size_t seat = static_cast<size_t>(*pped - 1);
    lastPassTurn_[seat] = turns_;
    ++passes[seat];
    game_.engine.console().log("pass: player " + std::to_string(*pped));
    showPrompt(promptDeck_, *p);
    showPassButton();
}

void Table::resetPasses() {
    passes.fill(0);
    lastPassTurn_.fill(0);
    turns_ = 0;
}

void Table::showPassButton() {
    // Shown faded while the pass is spent, so the player sees it comes back later.
    const bool ready = passReady() && promptKind.has_value();
    game_.ui.setEnabled(button::kPass, ready);
    game_.ui.setAlpha(button::kPass, ready ? 1.f : kSpentPassAlpha);
}

void Table::sting(PromptKind kind) {
    // As the curtains meet, or at once for a kind picked after they met.
    Engine& e = game_.engine;
    const char* sound = kind == PromptKind::Truth ? kTruthSound : kDareSound;
    if (e.now() >= curtainsMeetAt_)
        e.playSound(sound);
    else
        e.after(curtainsMeetAt_ - e.now(), [&e, sound] { e.playSound(sound); }, this);
}

void Table::pick(PromptKind kind) {
    if (!picking) return;
    picking = false;
    showPickButtons(false);
    mtb1->setText("");
    drawPrompt(kind);
    // "Next Turn" waits until the first letters have landed, so the pick's own tap
    // cannot run on into it.
    game_.engine.after(
        kPickedToNextTurnMs,
        [this] {
            game_.ui.setEnabled(button::kNextTurn, true);
            showPassButton();
        },
        this);
}

void Table::showPickButtons(bool shown) {
    for (const char* name : kPickButtons) {
        game_.ui.setEnabled(name, false);
        game_.ui.setAlpha(name, shown ? 1.f : 0.f);
    }
}

void Table::nameUnder(BitmapText& label, int player, float cornerX) {
    label.setText(nameOf(player));
    // A long name under a corner avatar would run off the edge: it shifts inwards.
    const float half = label.layout().widest * label.xScale / 2 + 6;
    label.x = std::clamp(cornerX, std::min(half, Game::ax), std::max(2 * Game::ax - half, Game::ax));
    label.y = kNameY;
}

int Table::seatedPlayers() const {
    const int seated = static_cast<int>(game_.s0.circle.pn.size()) - 1;
    return std::max(1, std::min(game_.s0.party.playern, seated));
}

int Table::otherPlayer() {
    // Any seated player but the one asked; with two seated, that is the other one.
    const int n = seatedPlayers();
    const int chosen = pped.value_or(ppod);
    if (n < 2) return chosen;
    const int k = game_.engine.random().range(1, n - 1);
    return k >= chosen ? k + 1 : k;
}

std::string Table::nameOf(int player) const {
    const auto& pnt = game_.s0.circle.pnt;
    if (player >= 1 && player < static_cast<int>(pnt.size()) && pnt[static_cast<size_t>(player)])
        return pnt[static_cast<size_t>(player)]->text();
    return "";
}

void Table::tdstart() { mtb1->flyIn(dareFlyIn()); }

void Table::tddown() {
    if (mtb1) mtb1->flyOut(dareFlyOut());
    if (heading) heading->flyOut(dareFlyOut());
}

void Table::tp2on() {
    // Under Hand Pick the chosen player first picks; "Next Turn" waits for the prompt.
    if (picking) {
        for (const char* name : kPickButtons) game_.ui.setEnabled(name, true);
        return;
    }
    game_.ui.setEnabled(button::kNextTurn, true);
    showPassButton();
}

void Table::hideRevealLettering(long long ms) {
    picking = false;
    showPickButtons(false);
    game_.ui.setEnabled(button::kPass, false);
    countdown.hide();
    for (const ObjectPtr& o : {ObjectPtr(chosenName), ObjectPtr(spinnerName), ObjectPtr(chosenPlate),
                               ObjectPtr(spinnerPlate), ObjectPtr(card), ObjectPtr(chosenRing)})
        fade(o, 0, ms);
}

void Table::settd() {
    Engine& e = game_.engine;
    Setup& s0 = game_.s0;
    game_.ui.setEnabled(button::kNextTurn, false);
    tddown();
    hideRevealLettering(300);

    moveTo(mbk1, kCurtainLeftRest, std::nullopt, kRevealMs, Easing::Linear);
    moveTo(mbk2, kCurtainRightRest, std::nullopt, kRevealMs, Easing::Linear);
    if (onCircle(spinnerAvatar_) && oldppodx) moveTo(spinnerAvatar_, oldppodx, oldppody, kRevealMs, Easing::Linear);
    if (onCircle(chosenAvatar_) && oldppedx) moveTo(chosenAvatar_, oldppedx, oldppedy, kRevealMs, Easing::Linear);
    moveTo(s0.b1tp2Group, std::nullopt, kPanelRest, kRevealMs, Easing::OutQuad);

    e.after(kReturnMs, [this] { downresett(); }, this);

    s0.stitr->flyIn(turnTitleFlyIn());
    s0.stitr->setText(turnTitle(nextSpinner()));
    e.console().log("spinner " + std::to_string(ppod) + " chosen " + (pped ? std::to_string(*pped) : "none"));
}

void Table::downresett() {
    putBack(spinnerAvatar_);
    putBack(chosenAvatar_);
    // A table left within that second is armed again by its enter step, not now.
    if (game_.engine.scenes().current() == "b1") arm();
}

}  // namespace kal
