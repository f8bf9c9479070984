#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Caption.h"
#include "engine/Display.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

using test::GameFixture;

const char* const kTick = "snd_slidertick.mp3";
const char* const kRadioSound = "snd_release.mp3";

// The two sliders as they stand on screen while page 2 shows.
struct SliderPlace {
    const char* name;
    int lo, hi;
    float y;  // the track's middle
};
const SliderPlace kPlayers{"playernslider", 2, 18, 96};
const SliderPlace kPercent{"tdpslider", 0, 100, 260};

// Where the knob's centre stands for a value: the track runs from half a frame in
// from each end of the 317.76-point slider, whose left edge is at 2.
float knobX(const SliderPlace& s, int v) {
    return 2 + 20 + static_cast<float>(v - s.lo) / static_cast<float>(s.hi - s.lo) * (317.76f - 40);
}

// The drawn text of a widget, which is what has to stay readable (its box may reach further).
Rect captionBounds(const DisplayObject& obj) {
    if (auto* cap = dynamic_cast<const Caption*>(&obj)) return cap->screenBounds();
    if (auto* g = dynamic_cast<const Group*>(&obj))
        for (const auto& kid : g->children())
            if (Rect r = captionBounds(*kid); !r.empty()) return r;
    return Rect::none();
}

template <class T>
long indexIn(const Group& layer, const std::shared_ptr<T>& obj) {
    const auto& kids = layer.children();
    return std::find(kids.begin(), kids.end(), obj) - kids.begin();
}

struct PartySettingsTest : ::testing::Test, GameFixture {
    PartySettingsTest() {
        wait(1100);
        tapStartParty();
        wait(600);
        tapNext();
        wait(600);
    }
    std::string caption(const char* name) { return game.ui.caption(name); }
    int value(const SliderPlace& s) { return game.ui.get<ui::Slider>(s.name)->value(); }
    int playern() const { return game.s0.party.playern; }
    int tdpn() const { return game.s0.party.tdpn; }
    int seated() const { return static_cast<int>(game.s0.circle.pn.size()) - 1; }
    bool marked(const char* name) { return game.ui.get<ui::RadioButton>(name)->isOn(); }
};

TEST_F(PartySettingsTest, FirstArrivalShowsTheStartingValues) {
    EXPECT_EQ(game.s0.overlay.mnow(), 2);
    EXPECT_EQ(caption("slab1"), "Number of Players: 10");
    EXPECT_EQ(caption("slab4"), " Truth: 50%");
    EXPECT_EQ(caption("slab5"), "Dare: 50% ");
    EXPECT_EQ(playern(), 10);
    EXPECT_EQ(tdpn(), 50);
    EXPECT_EQ(value(kPlayers), 10);
    EXPECT_EQ(value(kPercent), 50);
}

TEST_F(PartySettingsTest, DraggingTheCountRelabelsAtEveryStepAndRebuildsTheCircleOnRelease) {
    const auto layer = game.s0.icGroup;
    down(knobX(kPlayers, 10), kPlayers.y);
    for (int v = 9; v >= 2; --v) {
        move(knobX(kPlayers, v), kPlayers.y);
        EXPECT_EQ(playern(), v);
        EXPECT_EQ(caption("slab1"), "Number of Players: " + std::to_string(v));
    }
    EXPECT_EQ(soundsOf(kTick), 8u);  // one tick per change of value
    move(knobX(kPlayers, 2) - 1, kPlayers.y);
    EXPECT_EQ(soundsOf(kTick), 8u);
    EXPECT_EQ(game.s0.icGroup, layer) << "the circle waits for the finger to lift";
    EXPECT_EQ(seated(), 10);

    up(knobX(kPlayers, 2), kPlayers.y);
    EXPECT_NE(game.s0.icGroup, layer);
    EXPECT_EQ(seated(), 2);
    EXPECT_TRUE(consoleHas("playern 2"));
    EXPECT_EQ(game.s0.icGroup->alpha, 1);
}

// A finger held on the count while another goes on to the table: once its page is out
// of sight the drag ends with the count it showed, and its lift at the table is no drag
// of a slider that slid away: the party keeps its circle.
TEST_F(PartySettingsTest, AHeldSliderLetGoOnAnotherPageChangesNothing) {
    auto finger = [&](TouchPhase phase, float x, float y) { engine.touchEvent(phase, 1, x, y); };
    finger(TouchPhase::Began, knobX(kPlayers, 10), kPlayers.y);
    finger(TouchPhase::Moved, knobX(kPlayers, 14), kPlayers.y);
    wait(100);
    tapNext();
    wait(650);
    tap(160, 260);  // "OK" of the player page's hint
    EXPECT_EQ(seated(), 14) << "settled as the player page took its first tap";
    wait(650);
    tapNext();
    wait(1500);
    const auto circle = game.s0.icGroup;
    finger(TouchPhase::Ended, knobX(kPlayers, 14), kPlayers.y);
    EXPECT_EQ(game.s0.icGroup, circle) << "no circle rebuilt at the table";
    EXPECT_EQ(playern(), 14);
    EXPECT_EQ(seated(), 14);
    EXPECT_FALSE(game.ui.get<ui::Slider>(kPlayers.name)->dragging());
    EXPECT_FALSE(consoleHas("playern 18"));
}

// The same finger down again without an up (an event lost on the way): the drag it held
// is cancelled first, and the count it showed is the circle's, so the two agree.
TEST_F(PartySettingsTest, ADownOnALiveTouchCancelsItsDragFirst) {
    auto finger = [&](TouchPhase phase, float x, float y) { engine.touchEvent(phase, 1, x, y); };
    finger(TouchPhase::Began, knobX(kPlayers, 10), kPlayers.y);
    finger(TouchPhase::Moved, knobX(kPlayers, 13), kPlayers.y);
    EXPECT_EQ(caption("slab1"), "Number of Players: 13");
    finger(TouchPhase::Began, 160, 400);  // down again, away from the slider
    finger(TouchPhase::Ended, 160, 400);
    EXPECT_EQ(playern(), 13);
    EXPECT_EQ(seated(), 13);
    EXPECT_EQ(caption("slab1"), "Number of Players: 13");
    EXPECT_FALSE(game.ui.get<ui::Slider>(kPlayers.name)->dragging());
}

TEST_F(PartySettingsTest, SlidersStopAtTheirEnds) {
    struct Case {
        SliderPlace slider;
        float toX;
        int value;
    };
    const Case cases[] = {
        {kPlayers, -40, 2}, {kPlayers, 400, 18}, {kPercent, -40, 0}, {kPercent, 400, 100},
    };
    for (const Case& c : cases) {
        down(knobX(c.slider, value(c.slider)), c.slider.y);
        move(c.toX, c.slider.y);
        up(c.toX, c.slider.y);
        EXPECT_EQ(value(c.slider), c.value) << c.slider.name << " to " << c.toX;
    }
    EXPECT_EQ(playern(), 18);
    EXPECT_EQ(tdpn(), 100);
}

// A finger on the knob hides what lies under it; the bubble must not hide the label the slider feeds.
TEST_F(PartySettingsTest, TheValueBubbleLeavesTheLabelsItFeedsReadable) {
    struct Case {
        SliderPlace slider;
        std::vector<const char*> labels;
    };
    const Case cases[] = {{kPlayers, {"slab1"}}, {kPercent, {"slab3", "slab4", "slab5"}}};
    for (const Case& c : cases) {
        auto slider = game.ui.get<ui::Slider>(c.slider.name);
        auto bubble = slider->find("bubble");
        ASSERT_TRUE(bubble);
        down(knobX(c.slider, value(c.slider)), c.slider.y);
        for (int v : {c.slider.lo, c.slider.lo + 1, (c.slider.lo + c.slider.hi) / 2, c.slider.hi - 1, c.slider.hi}) {
            SCOPED_TRACE(std::string(c.slider.name) + " at " + std::to_string(v));
            move(knobX(c.slider, v), c.slider.y);
            ASSERT_EQ(value(c.slider), v);
            ASSERT_TRUE(bubble->isVisible);
            const Rect b = bubble->screenBounds();
            EXPECT_GT(b.width(), 0);
            EXPECT_GE(b.left, 0);
            EXPECT_LE(b.right, 320);
            for (const char* name : c.labels) {
                const Rect l = captionBounds(*game.ui.get(name));
                ASSERT_FALSE(l.empty()) << name;
                // A caption's box keeps 4 points under its letters for descenders, which these texts lack.
                const bool overlap = b.left < l.right && l.left < b.right && b.top < l.bottom - 4 && l.top < b.bottom;
                EXPECT_FALSE(overlap) << name;
            }
            // Clear of the knob, which the finger covers.
            const float knob = knobX(c.slider, v);
            EXPECT_TRUE(b.right <= knob - 20 || b.left >= knob + 20);
        }
        up(knobX(c.slider, c.slider.hi), c.slider.y);
        EXPECT_FALSE(bubble->isVisible);
    }
}

TEST_F(PartySettingsTest, PercentageLabelsReadBothWays) {
    struct Case {
        int tdpn;
        const char* truth;
        const char* dare;
    };
    const Case cases[] = {
        {0, " Truth: 100%", "Dare: 0% "},
        {100, " Truth: 0%", "Dare: 100% "},
        {37, " Truth: 63%", "Dare: 37% "},
    };
    for (const Case& c : cases) {
        const float x = knobX(kPercent, c.tdpn);
        down(x, kPercent.y);  // a touch on the track takes the value there at once
        EXPECT_EQ(tdpn(), c.tdpn);
        EXPECT_EQ(caption("slab4"), c.truth);
        EXPECT_EQ(caption("slab5"), c.dare);
        up(x, kPercent.y);
        EXPECT_TRUE(consoleHas("tdpn " + std::to_string(c.tdpn)));
    }
    EXPECT_EQ(playern(), 10) << "the percentage changes no count";
}

// Add, a deletion and New Party change the count without touching the knob.
TEST_F(PartySettingsTest, TheKnobKeepsItsPlaceWhenTheCountChangesElsewhere) {
    tapNext();
    wait(600);
    tap(160, 260);  // "OK" of the first-visit hint
    for (int i = 0; i < 2; ++i) {
        wait(600);
        tap(267, 426);  // "Add"
    }
    wait(600);
    tapBack();
    wait(600);
    EXPECT_EQ(game.s0.overlay.mnow(), 2);
    EXPECT_EQ(caption("slab1"), "Number of Players: 12");
    EXPECT_EQ(value(kPlayers), 10);
    EXPECT_EQ(seated(), 12);

    const auto layer = game.s0.icGroup;
    down(knobX(kPlayers, 10), kPlayers.y);
    EXPECT_EQ(soundsOf(kTick), 0u) << "the value did not change";
    up(knobX(kPlayers, 10), kPlayers.y);
    EXPECT_EQ(playern(), 10);
    EXPECT_EQ(caption("slab1"), "Number of Players: 10");
    EXPECT_NE(game.s0.icGroup, layer) << "every release rebuilds, changed or not";
    EXPECT_EQ(seated(), 10);
}

TEST_F(PartySettingsTest, EachChoiceGroupKeepsOneMark) {
    struct Group {
        std::vector<const char*> members;
        float x;
        std::vector<float> ys;
    };
    const Group groups[] = {
        {{"rg1a", "rg1b"}, 0, {150, 150}},
        {{"rg2a", "rg2b", "rg2c", "rg2d"}, 0, {312, 336, 360, 384}},
        {{"rg3a", "rg3b", "rg3c", "rg3d"}, 160, {312, 336, 360, 384}},
    };
    for (const Group& g : groups) EXPECT_TRUE(marked(g.members[0])) << g.members[0] << " starts marked";

    // The buttons' release sound is the radio's too: counted from here.
    size_t presses = soundsOf(kRadioSound);
    for (const Group& g : groups) {
        for (size_t pick = g.members.size(); pick-- > 0;) {
            const float x = g.members.size() == 2 ? 160.f * static_cast<float>(pick) : g.x;
            tap(x + 12, g.ys[pick] + 12);
            EXPECT_EQ(soundsOf(kRadioSound), ++presses);
            for (size_t i = 0; i < g.members.size(); ++i)
                EXPECT_EQ(marked(g.members[i]), i == pick) << g.members[i] << " after " << g.members[pick];
            // Every topic of both kinds is one a party can play.
            if (&g != &groups[0]) {
                const PromptKind kind = &g == &groups[1] ? PromptKind::Truth : PromptKind::Dare;
                EXPECT_EQ(game.s0.settings.topic(kind), static_cast<int>(pick)) << g.members[pick];
            }
        }
        // The groups not yet pressed keep their first buttons marked.
        for (const Group* later = &g + 1; later != std::end(groups); ++later)
            EXPECT_TRUE(marked(later->members[0])) << later->members[0];
    }
    EXPECT_EQ(playern(), 10);
    EXPECT_EQ(tdpn(), 50);
}

// The decks are written without gender in every language, so a Male/Female choice
// would change nothing: the player edit page (x 960 to 1280 of the strip) offers none.
TEST_F(PartySettingsTest, ThePlayerEditPageAsksNoGender) {
    for (const auto& kid : game.s0.shudGroup->children())
        if (kid->typeName() == std::string("radio"))
            EXPECT_TRUE(kid->x < 960 || kid->x >= 1280) << kid->name << " stands on the player edit page";
    EXPECT_FALSE(game.ui.has("mgtfmfa"));
    EXPECT_FALSE(game.ui.has("mgtfmfb"));
}

TEST_F(PartySettingsTest, FramesEncloseTheirSectionsBehindThePage) {
    const auto& strip = *game.s0.shudGroup;
    struct Case {
        const char* frame;
        std::vector<const char*> inside;
    };
    const Case cases[] = {
        {"boder1", {"slab1", "playernslider"}},
        {"boder2", {"slab2", "rg1a", "rg1b"}},
        {"boder3", {"slab3", "slab4", "slab5", "tdpslider"}},
        {"boder4", {"slab6", "rg2a", "rg2d"}},
        {"boder5", {"slab7", "rg3a", "rg3d"}},
    };
    for (const Case& c : cases) {
        auto frame = game.ui.get(c.frame);
        const Rect box = frame->screenBounds();
        for (const char* name : c.inside) {
            const Rect w = game.ui.get(name)->screenBounds();
            EXPECT_TRUE(w.left >= box.left - 0.01f && w.right <= box.right + 0.01f && w.top >= box.top - 0.01f &&
                        w.bottom <= box.bottom + 0.01f)
                << name << " outside " << c.frame;
        }
        EXPECT_FLOAT_EQ(frame->alpha, 1);
        // Over the page-2 wash, whole, and under the page's controls.
        EXPECT_GT(indexIn(strip, frame), indexIn(strip, game.s0.cov2)) << c.frame;
        EXPECT_LT(indexIn(strip, frame), indexIn(strip, game.ui.get("slab1"))) << c.frame;
    }
}

TEST_F(PartySettingsTest, OnlyTheCircleSwitchesAnswer) {
    struct Case {
        const char* name;
        bool on;
        float names, avatars;
    };
    const Case cases[] = {
        {"SWITCHs", false, 1, 1}, {"SWITCH1", false, 0, 1}, {"SWITCH1", true, 1, 1},
        {"SWITCH2", false, 1, 0}, {"SWITCH2", true, 1, 1},
    };
    for (const Case& c : cases) {
        game.s0.settings.swichc(c.name, c.on);
        EXPECT_EQ(game.s0.naGroup->alpha, c.names) << c.name << " " << c.on;
        EXPECT_EQ(game.s0.icGroup->alpha, c.avatars) << c.name << " " << c.on;
        EXPECT_TRUE(consoleHas(std::string("swichc ") + c.name + (c.on ? " on" : " off")));
    }
    EXPECT_EQ(seated(), 10);
}

}  // namespace
}  // namespace kal
