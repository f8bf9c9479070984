/*
 * Builds the party settings page: the player count, the picking mode, the truth and dare shares
 * and one topic for each kind of prompt. The two sliders write their numbers into the shared party
 * state, and the labels are filled from there. The radio choices are not copied anywhere;
 * handPick() and topic() read them from the widgets by name when asked. Captions come from the
 * word table, and listeners registered during the build set them again when the words change.
 * ownChanged() keeps the group's own topic selectable only while it has lines.
 */
#include "setup/PartySettings.h"

#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RadioButton.h"
#include "game/Game.h"
#include "game/PageSpecs.h"
#include "game/Panels.h"
#include "setup/Avatar.h"
#include "setup/Layout.h"
#include "setup/Setup.h"

namespace kal {

namespace {
// Page 2 starts here in the strip.
constexpr float kPage = pageX(2, 0);
constexpr float kWidth = kPageWidth;
// The topic choices, five a kind with "Our Own", closer than the page's other rows so
// that all of them stand clear of Back and Next.
constexpr float kTopicTop = 312, kTopicPitch = 24;
}  // namespace

// Asks the second radio of the mode group directly, so there is no separate flag to keep in step.
// Before the page is built the answer is false, which means automatic picking.
bool PartySettings::handPick() const {
    return game_.ui.has("rg1b") && game_.ui.get<ui::RadioButton>("rg1b")->isOn();
}

// Gives kOwnTopic or the index of the marked built-in topic. The index is the last letter of the
// radio's name: with "rg2c" marked, i is 2 for 'c', so the truth topic is 2. Renaming or
// reordering those radios changes what callers receive.
int PartySettings::topic(PromptKind kind) const {
    const char* own = kind == PromptKind::Truth ? "ownTruth" : "ownDare";
    if (game_.ui.has(own) && game_.ui.get<ui::RadioButton>(own)->isOn()) return kOwnTopic;
    const std::string group = kind == PromptKind::Truth ? "rg2" : "rg3";
    for (int i = 0; i < kTopicsPerKind; ++i) {
        const std::string name = group + static_cast<char>('a' + i);
        if (game_.ui.has(name) && game_.ui.get<ui::RadioButton>(name)->isOn()) return i;
    }
    // Reached when no radio is marked or the page is not built yet; the first topic stands in.
    return 0;
}

// The order matters: buildOwnTopics() ends in ownChanged(), which may move the mark to "rg2a" or
// "rg3a", so buildRadios() has to come first. The frames come last because they enclose widgets
// that must already exist.
void PartySettings::build() {
    buildLabels();
    buildSliders();
    buildRadios();
    buildOwnTopics();
    buildFrames();
}

void PartySettings::buildOwnTopics() {
    auto& ui = game_.ui;
    for (auto [kind, x] : {std::pair{PromptKind::Truth, 0.f}, std::pair{PromptKind::Dare, 160.f}}) {
        const bool truth = kind == PromptKind::Truth;
        ui::RadioSpec r;
        r.name = truth ? "ownTruth" : "ownDare";
        r.caption = game_.words.get("topic.own");
        // The same group as the built-in topics of this kind, so the own topic and those four
        // exclude one another.
        r.group = truth ? "rg2" : "rg3";
        r.x = kPage + x;
        // The fifth row: 312 + 4 * 24 = 408, directly after the four rows laid out in
        // buildRadios().
        r.y = kTopicTop + 4 * kTopicPitch;
        r.width = 106;
        r.height = kTopicPitch;
        r.fontSize = 18;
        r.textColor = kPanelText;
        r.frameGroup = truth ? "mg24" : "mg25";
        ui.newRadio(*game_.s0.shudGroup, r);

        ui::ButtonSpec b = pageButtonSpec(truth ? "ownTruthEdit" : "ownDareEdit", game_.words.get("party.own_edit"),
                                          kPage + x + 131, kTopicTop + 4 * kTopicPitch + kTopicPitch / 2, 48, 18);
        b.height = 22;
        b.frameGroup = r.frameGroup;
        // The init-capture copies the kind out of the structured binding, since the handler runs
        // long after this loop has ended.
        b.onRelease = [this, kind = kind] { game_.s0.own.open(kind); };
        ui.newButton(*game_.s0.shudGroup, b);
    }
    ownChanged();
    game_.words.onChange([this] {
        for (const char* name : {"ownTruth", "ownDare"}) game_.ui.setCaption(name, game_.words.get("topic.own"));
        for (const char* name : {"ownTruthEdit", "ownDareEdit"}) game_.ui.setCaption(name, game_.words.get("party.own_edit"));
    });
}

// Brings both own-topic radios in line with whether their kind has any lines. A radio that does
// not exist yet is skipped, so a call before the page is built does nothing.
void PartySettings::ownChanged() {
    auto& ui = game_.ui;
    for (auto [kind, radio, first] : {std::tuple{PromptKind::Truth, "ownTruth", "rg2a"}, std::tuple{PromptKind::Dare, "ownDare", "rg3a"}}) {
        if (!ui.has(radio)) continue;
        const bool any = !game_.s0.own.lines(kind).empty();
        auto own = ui.get<ui::RadioButton>(radio);
        // An emptied own topic hands its mark to the first built-in one before it is disabled.
        // Otherwise topic() would go on returning kOwnTopic with no lines to draw from.
        if (!any && own->isOn())
            if (auto r = ui.get<ui::RadioButton>(first)) ui.mark(*r);
        ui.setEnabled(radio, any);
    }
}

void PartySettings::buildLabels() {
    struct Row {
        const char* name;
        const char* caption;  // the key; none where the count or the shares fill it in
        float x, y, width, fontSize;
        ui::Align align;
        const char* frameGroup;
    };
    // Rows with an empty key get no listener of their own in the loop; labupdd() and tdpnupdd()
    // write their text, now and after each change of words.
    const auto C = ui::Align::Center;
    const Row rows[] = {
        {"slab1", "", 0, 43, 1.0f, 26, C, "mg21"},
        {"slab2", "party.mode", 0, 120, 1.0f, 26, C, "mg22"},
        {"slab3", "party.random", 0, 195, 1.0f, 26, C, "mg23"},
        {"slab4", "", 0, 222, 0.5f, 18, ui::Align::Left, "mg23"},
        {"slab5", "", 160, 222, 0.5f, 18, ui::Align::Right, "mg23"},
        {"slab6", "party.truth_topic", 0, 285, 0.48f, 24, C, "mg24"},
        {"slab7", "party.dare_topic", 160, 285, 0.48f, 24, C, "mg25"},
    };
    for (const Row& r : rows) {
        ui::LabelSpec l;
        l.name = r.name;
        l.caption = *r.caption ? game_.words.get(r.caption) : "";
        l.x = kPage + r.x;
        l.y = r.y;
        l.width = r.width * kWidth;
        l.fontSize = r.fontSize;
        l.align = r.align;
        l.textColor = kPanelText;
        l.frameGroup = r.frameGroup;
        game_.ui.newLabel(*game_.s0.shudGroup, l);
        // The listener copies the two pointers, not the row: rows is gone when this method
        // returns, while the string literals they point to last for the whole run.
        if (*r.caption)
            game_.words.onChange([this, name = r.name, key = r.caption] {
                if (auto w = game_.ui.get(name)) w->setCaption(game_.words.get(key));
            });
    }
    labupdd();
    tdpnupdd();
    game_.words.onChange([this] {
        labupdd();
        tdpnupdd();
    });
}

void PartySettings::buildSliders() {
    Setup& s0 = game_.s0;
    auto slider = [&](const char* name, float y, int lo, int hi, int start, const char* group) {
        ui::SliderSpec s;
        s.name = name;
        s.x = kPage + 2;
        s.y = y;
        s.width = 0.993f * kWidth;
        s.minimum = lo;
        s.maximum = hi;
        s.step = 1;
        s.value = start;
        s.frameGroup = group;
        s.bubbleBeside = true;  // the label right above reads the value out while it changes
        return s;
    };

    // The label follows the finger; the circle is rebuilt only when it lifts, changed or not.
    ui::SliderSpec players = slider("playernslider", 76, PartyState::kMinPlayers, PartyState::kMaxPlayers, 10, "mg21");
    // Runs while the slider moves, so it only stores the number and refreshes the label; the
    // costlier rebuild waits for onRelease.
    players.onChange = [this](int v) {
        game_.s0.party.playern = v;
        labupdd();
    };
    players.onRelease = [this](int v) {
        game_.s0.party.playern = v;
        game_.engine.console().log("playern " + std::to_string(v));
        labupdd();
        // Let go after another finger moved on to the player page, the rebuilt avatars
        // answer there as the old ones did.
        const auto& pn = game_.s0.circle.pn;
        // Has to be read before pnppupdd() rebuilds the avatars, because the new ones do not carry
        // the handler over; icadd() then puts it back. The size and the pointer are tested before
        // onTouch is touched.
        const bool armed = pn.size() > 1 && pn[1] && pn[1]->onTouch;
        game_.s0.pnppupdd();
        if (armed) game_.s0.overlay.icadd();
    };
    // The state takes its starting value from the finished slider, so the number 10 is written in
    // one place only.
    s0.party.playern = game_.ui.newSlider(*s0.shudGroup, players)->value();

    ui::SliderSpec percent = slider("tdpslider", 240, 0, 100, 50, "mg23");
    // The slider's value is the dare share in percent; the truth share is never stored, only
    // derived in tdpnupdd().
    percent.onChange = [this](int v) {
        game_.s0.party.tdpn = v;
        tdpnupdd();
    };
    percent.onRelease = [this](int v) {
        game_.s0.party.tdpn = v;
        game_.engine.console().log("tdpn " + std::to_string(v));
        tdpnupdd();
    };
    s0.party.tdpn = game_.ui.newSlider(*s0.shudGroup, percent)->value();
}

void PartySettings::buildRadios() {
    struct Row {
        const char* name;
        const char* caption;
        const char* group;
        float x, y, width;
        const char* frameGroup;
    };
    // The letters a to d within "rg2" and "rg3" are the topic numbers 0 to 3 that topic() returns,
    // so a row's name decides its meaning, not its place in this table.
    const Row rows[] = {
        {"rg1a", "party.auto_random", "rg1", kPage + 0, 150, 0.5f, "mg22"},
        {"rg1b", "party.hand_pick", "rg1", kPage + 160, 150, 0.5f, "mg22"},
        {"rg2a", "topic.truth.normal", "rg2", kPage + 0, kTopicTop, 0.495f, "mg24"},
        {"rg2b", "topic.truth.romantic", "rg2", kPage + 0, kTopicTop + kTopicPitch, 0.495f, "mg24"},
        {"rg2c", "topic.truth.secrets", "rg2", kPage + 0, kTopicTop + 2 * kTopicPitch, 0.495f, "mg24"},
        {"rg2d", "topic.truth.funny", "rg2", kPage + 0, kTopicTop + 3 * kTopicPitch, 0.495f, "mg24"},
        {"rg3a", "topic.dare.normal", "rg3", kPage + 160, kTopicTop, 0.495f, "mg25"},
        {"rg3b", "topic.dare.kiss", "rg3", kPage + 160, kTopicTop + kTopicPitch, 0.495f, "mg25"},
        {"rg3c", "topic.dare.kiss_forever", "rg3", kPage + 160, kTopicTop + 2 * kTopicPitch, 0.495f, "mg25"},
        {"rg3d", "topic.dare.funny", "rg3", kPage + 160, kTopicTop + 3 * kTopicPitch, 0.495f, "mg25"},
    };
    for (const Row& r : rows) {
        ui::RadioSpec b;
        b.name = r.name;
        b.caption = game_.words.get(r.caption);
        b.group = r.group;
        b.x = r.x;
        b.y = r.y;
        b.width = r.width * kWidth;
        b.fontSize = 18;
        b.textColor = kPanelText;
        b.frameGroup = r.frameGroup;
        // Only the topic rows are squeezed to the 24 pitch; the two mode radios keep the default
        // height. The string_view makes this a comparison of text rather than of pointers.
        if (std::string_view(r.group) != "rg1") b.height = kTopicPitch;
        game_.ui.newRadio(*game_.s0.shudGroup, b);
        game_.words.onChange([this, name = r.name, key = r.caption] {
            if (auto w = game_.ui.get(name)) w->setCaption(game_.words.get(key));
        });
    }
}

// The five sections of this page. The player pages' frames (6 to 10) enclose widgets
// that are made after this page, so the roster pages make their own.
void PartySettings::buildFrames() {
    Setup& s0 = game_.s0;
    // Section n pairs frame "boder" + n with group "mg" + (20 + n), so n = 3 gives "boder3" around
    // the widgets tagged "mg23". A widget belongs to a section through its frameGroup alone.
    for (int n = 1; n <= 5; ++n)
        liftOver(*s0.shudGroup, game_.ui.newFrame(*s0.shudGroup, panelFrame("boder" + std::to_string(n), "mg" + std::to_string(20 + n))),
                 s0.cov2);
}

void PartySettings::labupdd() {
    game_.ui.setCaption("slab1", game_.words.get("party.players", {{"count", std::to_string(game_.s0.party.playern)}}));
}

// Both labels come from the one stored number, so they always add up to 100: a tdpn of 30 shows 70
// for truth and 30 for dare.
void PartySettings::tdpnupdd() {
    const int tdpn = game_.s0.party.tdpn;
    // A space apart from the box's edge each stands against.
    game_.ui.setCaption("slab4", std::string(" ").append(game_.words.get("party.truth_share", {{"percent", std::to_string(100 - tdpn)}})));
    game_.ui.setCaption("slab5", game_.words.get("party.dare_share", {{"percent", std::to_string(tdpn)}}) + " ");
}

// Dispatches on the switch's name; a name that matches none of the three is logged and otherwise
// ignored.
void PartySettings::swichc(const std::string& name, bool on) {
    Setup& s0 = game_.s0;
    game_.engine.console().log("swichc " + name + (on ? " on" : " off"));
    // No page makes switches of these two names; they would hide the names or the
    // avatars of the circle.
    if (name == "SWITCH1") {
        s0.naGroup->alpha = on ? 1.f : 0.f;
    } else if (name == "SWITCH2") {
        // The rebuild comes before the alpha is set, and it runs for switching off as well as on.
        s0.pnppupdd();
        s0.icGroup->alpha = on ? 1.f : 0.f;
    }
    if (name == "SWITCHs") game_.engine.setSoundOn(on);
}

}  // namespace kal
