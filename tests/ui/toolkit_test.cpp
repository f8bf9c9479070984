/*
 * Drives the widget toolkit the way a player would, sending touch events into the engine and then
 * checking callbacks, the sound log, console lines and dumps of the display tree. A shared fixture
 * loads the themes and puts one layer on the stage, and each test builds its widgets there through
 * factory calls that take a description. The sound log and the console grow through a test, so
 * checks compare the whole history or count from a size noted beforehand. A slider fixture extends
 * the shared one with recorded callbacks. The closing test needs no toolkit and checks when a
 * rounded box produces a drawn quad.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "engine/Dump.h"
#include "engine/ui/Toolkit.h"
#include "tests/support/Fixture.h"

namespace kal::ui {
namespace {

// The engine comes from the first base class, so it exists before the toolkit member that is built
// on it, and the toolkit is destroyed before the engine. The test bodies rely on the constructor
// having loaded the themes and put the layer on the stage.
struct ToolkitTest : test::EngineFixture, ::testing::Test {
    Toolkit ui{engine};
    std::shared_ptr<Group> layer = std::make_shared<Group>();

    ToolkitTest() {
        ui.loadThemes();
        engine.stage().insert(layer);
    }

    // Touches go in through the engine, not straight to a widget, so what lies under the point and
    // which finger holds the focus both take part in the result. The finger is number 1 unless a
    // test names another.
    void down(float x, float y, int id = 1) { engine.touchEvent(TouchPhase::Began, id, x, y); }
    void move(float x, float y, int id = 1) { engine.touchEvent(TouchPhase::Moved, id, x, y); }
    void up(float x, float y, int id = 1) { engine.touchEvent(TouchPhase::Ended, id, x, y); }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    // Returns every file name logged since the test began, oldest first. Nothing here empties the
    // log, so an expected list must include the sounds of earlier steps.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& s : engine.soundLog()) out.push_back(s.file);
        return out;
    }
    // Searching backwards from position 0 can match only at the very start of a line, so this is a
    // prefix test: a line that mentions ERROR further on is not counted.
    size_t errors() {
        const auto& lines = engine.console().lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [](const std::string& l) { return l.rfind("ERROR", 0) == 0; }));
    }
    // The callback keeps the pointer it is given, so the counter must live as long as the button
    // can still be touched. The button covers the point 160,240, where the tests press.
    std::shared_ptr<Button> button(const std::string& name, int* released) {
        return ui.newButton(*layer, {.name = name, .caption = "Next", .x = 160, .y = 240, .width = 108,
                                     .fontSize = 18, .onRelease = [released] { ++*released; }});
    }
};

const std::string kButtonDown = "snd_button.mp3";
const std::string kButtonUp = "snd_release.mp3";

// The caption object a widget draws.
const Caption* captionOf(const DisplayObject& o) {
    // The object itself may be the caption. Otherwise the search goes depth first in child order
    // and stops at the first one found; a tree without any gives null, which the callers do not
    // expect and would dereference.
    if (const auto* c = dynamic_cast<const Caption*>(&o)) return c;
    if (const auto* g = dynamic_cast<const Group*>(&o))
        for (const auto& child : g->children())
            if (const Caption* c = captionOf(*child)) return c;
    return nullptr;
}

// A caption wider than its label or button (a longer language's words) is drawn smaller
// until it fits; one that fits keeps its size, also after a longer one came and went.
TEST_F(ToolkitTest, ACaptionTooWideForItsWidgetShrinksToFit) {
    auto label = ui.newLabel(*layer, {.name = "l", .caption = "Short", .width = 150, .fontSize = 20});
    auto button = ui.newButton(*layer, {.name = "b", .caption = "Next", .x = 160, .y = 240, .width = 108, .fontSize = 18});
    // Both are cast to their common base so that one list can hold them and the same checks run on
    // each.
    for (const auto& w : {std::static_pointer_cast<Widget>(label), std::static_pointer_cast<Widget>(button)}) {
        SCOPED_TRACE(w->name);
        // The caption is looked up afresh for each check instead of being kept, so the test does
        // not depend on the widget reusing the same caption object after its text changes.
        const float size = captionOf(*w)->size();
        w->setCaption("A caption of many many words");
        EXPECT_LT(captionOf(*w)->size(), size);
        EXPECT_LE(captionOf(*w)->width(), w->width());
        // Getting the first size back proves that fitting starts from the size asked for. Starting
        // from the last shrunken size would leave the short text small.
        w->setCaption("Go");
        EXPECT_EQ(captionOf(*w)->size(), size);
    }
}

TEST_F(ToolkitTest, ThemesLoadInOrderWithoutErrors) {
    for (const char* name : {"theme_1", "theme_2", "theme_3", "theme_4", "theme_5"}) {
        const Theme& t = ui.theme(name);
        EXPECT_TRUE(t.widgets) << name;
        EXPECT_TRUE(t.icons) << name;
        EXPECT_EQ(t.sounds[5], "snd_switch.mp3") << name;
    }
    EXPECT_EQ(ui.theme("theme_2").fontFile(), "fonts/GilliusADF-Regular.otf");
    EXPECT_EQ(ui.theme("theme_1").fontFile(), "fonts/NotoSerif-Regular.ttf");
    // The count covers the whole console, including what the fixture's own theme loading wrote
    // before the test body began.
    EXPECT_EQ(errors(), 0u);
}

// Frames are numbered from 1 along rows of twelve, each 40 wide. Frame 57 has 56 before it, which
// is 4 full rows and 8 more, so it starts at x 8 * 40 = 320 and y 4 * 40 = 160. Frames 12 and 13
// check the step from one row to the next, and 144 is the last cell of the twelfth row.
TEST_F(ToolkitTest, SheetFramesAreCutFromTheGrid) {
    const Theme& t = ui.theme("theme_5");
    struct Case {
        int n, x, y;
    } cases[] = {{1, 0, 0}, {10, 360, 0}, {12, 440, 0}, {13, 0, 40}, {24, 440, 40}, {57, 320, 160}, {144, 440, 440}};
    for (auto c : cases) {
        SourceRect r = t.frame(c.n);
        EXPECT_EQ(r.x, c.x) << c.n;
        EXPECT_EQ(r.y, c.y) << c.n;
        EXPECT_EQ(r.w, 40);
    }
    // The icon sheet is a different grid; these values fit eight 32-point icons a row. Icon 41
    // follows 40 others, five full rows, giving x 0 and y 160, and icon 18 is the second in its
    // row, giving x 32.
    EXPECT_EQ(t.icon(41).x, 0);
    EXPECT_EQ(t.icon(41).y, 160);
    EXPECT_EQ(t.icon(18).x, 32);
}

TEST_F(ToolkitTest, AMissingThemeFileIsNamedOnceAndWidgetsStillDraw) {
    // A copy of a built-in record with only the name changed: the name decides the folder, so the
    // images are looked for where there are none.
    ThemeRecord broken = builtinThemes().front();
    broken.name = "theme_missing";
    ui.loadTheme(broken);
    const auto& lines = engine.console().lines();
    // Counted before any widget is made, so the one line per file comes from loading the theme and
    // not from drawing with it.
    for (const char* file : {"gfx_widgets.png", "gfx_icons.png", "gfx_mask.png"}) {
        std::string path = std::string("themes/theme_missing/") + file;
        auto n = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind("ERROR", 0) == 0 && l.find(path) != std::string::npos;
        });
        EXPECT_EQ(n, 1) << path;
    }
    int released = 0;
    // The two widgets cover two different cases: the button names a theme whose images failed to
    // load, the slider one that was never loaded at all. Making and drawing either must not fail,
    // and the button must still act.
    ui.newButton(*layer, {.name = "plain", .theme = "theme_missing", .caption = "Go", .x = 160, .y = 240,
                          .width = 100, .icon = 10, .onRelease = [&] { ++released; }});
    ui.newSlider(*layer, {.name = "s", .theme = "nonexistent", .x = 0, .y = 300, .width = 200});
    engine.render();
    EXPECT_FALSE(platform.renderer_.quads.empty());
    tap(160, 240);
    EXPECT_EQ(released, 1);
}

TEST_F(ToolkitTest, ButtonPlaysDownAndUpSoundsAndShowsItsPressedLook) {
    int released = 0;
    auto b = button("mb8", &released);
    // The dump is a copy taken at this moment, so it has to be made before the press to have
    // something to compare the held look with.
    nlohmann::json before = dumpTree(*b);
    down(160, 240);
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(sounds(), (std::vector<std::string>{kButtonDown}));
    EXPECT_EQ(released, 0);
    // Frames 22-24 replace 10-12, and the caption moves one point right and down.
    nlohmann::json held = dumpTree(*b);
    // The widget's first child is its skin, and the caption is the last thing in the skin. A new
    // part added after the caption would make these checks read the wrong object.
    const auto& skinBefore = before["children"][0]["children"];
    const auto& skinHeld = held["children"][0]["children"];
    EXPECT_EQ(skinHeld.back()["x"].get<double>(), skinBefore.back()["x"].get<double>() + 1);
    EXPECT_EQ(skinHeld.back()["y"].get<double>(), skinBefore.back()["y"].get<double>() + 1);
    up(160, 240);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(sounds(), (std::vector<std::string>{kButtonDown, kButtonUp}));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(dumpTree(*b)["text"], "Next");
}

// A touch that ends anywhere acts; one the system cancels (focus lost mid-press) only lets go.
TEST_F(ToolkitTest, ButtonActsWhenItsTouchEndsAnywhereButNotWhenItIsCancelled) {
    struct Case {
        TouchPhase last;
        int acts;
        std::vector<std::string> sounds;
    };
    // A cancelled touch gives only the down sound and no callback, while a lifted one adds the
    // release sound and one callback.
    for (const Case& c : {Case{TouchPhase::Ended, 1, {kButtonDown, kButtonUp}}, Case{TouchPhase::Cancelled, 0, {kButtonDown}}}) {
        int released = 0;
        std::string name = c.last == TouchPhase::Ended ? "ended" : "cancelled";
        auto b = button(name, &released);
        // The log still holds the sounds of the round before, so only the entries after this point
        // are compared.
        const size_t before = engine.soundLog().size();
        down(160, 240);
        // The finger leaves the button before the touch ends, so the ended case proves that the
        // place of the lift does not matter.
        move(10, 20);
        engine.touchEvent(c.last, 1, 10, 20);
        EXPECT_EQ(released, c.acts) << name;
        EXPECT_FALSE(b->pressed()) << name;
        const auto all = sounds();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.sounds) << name;
        EXPECT_FALSE(engine.touch().focus(1)) << name << ": the touch is let go";
        // Both rounds put a button at the same spot; taking this one away leaves the next round's
        // press to the new button.
        b->removeSelf();
    }
}

TEST_F(ToolkitTest, ButtonIgnoresATouchThatBeganElsewhere) {
    int released = 0;
    button("mb8", &released);
    // The button is only entered by a moving finger. The press belongs to whatever was under the
    // first contact, so neither the move nor the lift over the button may act.
    down(10, 10);
    move(160, 240);
    up(160, 240);
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(sounds().empty());
}

// Every interactive kind, disabled: half opacity, no sound, no callback, and the touch
// does not reach what lies beneath.
TEST_F(ToolkitTest, DisabledWidgetsShowAtHalfOpacityAndSwallowTouchesSilently) {
    int calls = 0, below = 0;
    // It covers the whole content area and was inserted into the layer first, so it lies under
    // each widget made later. It would count any touch that a disabled widget let through.
    auto under = box(160, 240, 320, 480, layer.get());
    under->onTouch = [&](const TouchEvent&) {
        ++below;
        return true;
    };
    // Each maker places its widget so that the points 170,240 and 180,240 used below fall on it,
    // and hooks its callbacks to one shared counter. A new kind must cover the same points, or the
    // touch would reach the box beneath.
    std::vector<std::function<std::shared_ptr<Widget>(const std::string&)>> makers = {
        [&](const std::string& n) { return ui.newButton(*layer, {.name = n, .x = 160, .y = 240, .width = 120, .onPress = [&] { ++calls; },
                                           .onRelease = [&] { ++calls; }}); },
        [&](const std::string& n) { return ui.newSlider(*layer, {.name = n, .x = 60, .y = 220, .width = 200, .value = 0,
                                           .onChange = [&](int) { ++calls; }, .onRelease = [&](int) { ++calls; }}); },
        [&](const std::string& n) { return ui.newRadio(*layer, {.name = n, .group = "g", .x = 100, .y = 227, .width = 120,
                                          .onPress = [&] { ++calls; }}); },
        [&](const std::string& n) { return ui.newSwitch(*layer, {.name = n, .x = 100, .y = 220, .width = 134,
                                           .onChange = [&](bool) { ++calls; }}); },
        [&](const std::string& n) { return ui.newIconBar(*layer, {.name = n, .x = 0, .y = 220, .width = 320, .icons = {41, 18},
                                            .onPress = [&](int) { ++calls; }}); },
        [&](const std::string& n) { return ui.newTextField(*layer, {.name = n, .x = 60, .y = 220, .width = 200,
                                              .onPress = [&] { ++calls; }}); },
    };
    for (size_t i = 0; i < makers.size(); ++i) {
        std::string name = "w";
        name += std::to_string(i);
        auto w = makers[i](name);
        ui.setEnabled(name, false);
        // The half opacity is applied to the skin inside, not to the widget's own alpha, which
        // stays free for the caller. That is why the widget reads 1 while its child's effective
        // alpha reads 0.5.
        EXPECT_FLOAT_EQ(w->alpha, 1) << w->typeName();
        EXPECT_FLOAT_EQ(w->child(0)->effectiveAlpha(), 0.5f) << w->typeName();
        EXPECT_EQ(dumpTree(*w)["enabled"], false);
        down(170, 240);
        move(180, 240);
        up(180, 240);
        EXPECT_EQ(calls, 0) << w->typeName();
        EXPECT_EQ(below, 0) << w->typeName();
        EXPECT_TRUE(sounds().empty()) << w->typeName();
        // Enabling again must bring back full opacity, so the dimming leaves nothing behind.
        ui.setEnabled(name, true);
        EXPECT_FLOAT_EQ(w->child(0)->effectiveAlpha(), 1) << w->typeName();
        w->removeSelf();
    }
}

// A press is the finger's that began it: another finger wandering over the widget and
// lifting there neither moves nor ends it, and the pressing finger's own lift still acts.
TEST_F(ToolkitTest, APressBelongsToTheFingerThatBeganIt) {
    int calls = 0;
    // One row a widget kind. The held check casts to the concrete type without testing it, so it
    // must stay in the same row as the maker that yields that type; it is null for the switch, and
    // the loop then skips it.
    struct Kind {
        std::function<std::shared_ptr<Widget>()> make;
        std::function<bool(Widget&)> held;
        int callsOnLift;  // what the pressing finger's lift sets off
    };
    const Kind kinds[] = {
        {[&] { return ui.newButton(*layer, {.name = "b", .x = 160, .y = 240, .width = 200, .onRelease = [&] { ++calls; }}); },
         [](Widget& w) { return static_cast<Button&>(w).pressed(); }, 1},
        {[&] { return ui.newSlider(*layer, {.name = "s", .x = 60, .y = 220, .width = 200, .value = 0,
                                            .onChange = [&](int) { ++calls; }, .onRelease = [&](int) { ++calls; }}); },
         [](Widget& w) { return static_cast<Slider&>(w).dragging(); }, 1},
        {[&] { return ui.newSwitch(*layer, {.name = "w", .x = 100, .y = 220, .width = 134, .onChange = [&](bool) { ++calls; }}); },
         nullptr, 1},
        {[&] { return ui.newIconBar(*layer, {.name = "i", .x = 0, .y = 220, .width = 320, .icons = {41, 18},
                                             .onPress = [&](int) { ++calls; }}); },
         [](Widget& w) { return static_cast<IconBar&>(w).held() != 0; }, 0},
    };
    for (const Kind& k : kinds) {
        auto w = k.make();
        SCOPED_TRACE(w->typeName());
        down(200, 240, 1);
        // Some kinds already call back on touch down: the slider's value changes and the icon bar
        // reports its slot. Noting the count here leaves only later calls to be judged.
        const int pressed = calls;
        // The second finger lands well above the widget and then crosses it, so it never has a
        // press of its own there. Its lift at 70,240 must not count as the first finger's.
        down(160, 20, 2);
        move(250, 240, 2);
        move(70, 240, 2);
        up(70, 240, 2);
        EXPECT_EQ(calls, pressed) << "another finger moved or ended the press";
        if (k.held) {
            EXPECT_TRUE(k.held(*w));
        }
        // The first finger's lift gives one call for the button, slider and switch. The icon bar
        // gives none, since it reported when touched.
        up(200, 240, 1);
        EXPECT_EQ(calls, pressed + k.callsOnLift);
        if (k.held) {
            EXPECT_FALSE(k.held(*w));
        }
        EXPECT_FALSE(engine.touch().focus(1));
        if (auto* sw = dynamic_cast<Switch*>(w.get())) {
            EXPECT_TRUE(sw->isOn()) << "the tap flips it once";
        }
        w->removeSelf();
        // The counter is shared by all rows, so it starts again from zero for the next kind.
        calls = 0;
    }
}

// Adds one slider whose callbacks record each value they are given, so the tests can check the
// exact order of reports as well as their number.
struct SliderTest : ToolkitTest {
    std::vector<int> changes, releases;
    std::shared_ptr<Slider> slider;
    // Knob centres run from screen x 40 (value 2) to 280 (value 18), 15 points a step.
    SliderTest() {
        slider = ui.newSlider(*layer, {.name = "playernslider", .x = 20, .y = 76, .width = 280, .minimum = 2,
                                       .maximum = 18, .step = 1, .value = 10,
                                       .onChange = [this](int v) { changes.push_back(v); },
                                       .onRelease = [this](int v) { releases.push_back(v); }});
    }
    // Ticks are counted apart from other sounds; comparing this with the size of the whole log
    // shows whether anything else played.
    size_t ticks() const {
        auto all = sounds();
        return static_cast<size_t>(std::count(all.begin(), all.end(), "snd_slidertick.mp3"));
    }
};

TEST_F(SliderTest, DraggingTicksOncePerChangeOfValueAndStopsAtItsEnds) {
    down(160, 96);  // on the knob: the value stays 10
    // The value is the nearest step. At 166 the finger is 126 points past the first centre, 8.4
    // steps, so it stays 10; at 170 it is 8.67 steps and becomes 11. 172 adds no change, 190 gives
    // 12, 400 is held to 18 and -50 to 2. Moving further beyond an end repeats the value and stays
    // silent.
    for (float x : {163.f, 166.f, 170.f, 172.f, 190.f, 400.f, 420.f, -50.f, -60.f}) move(x, 96);
    EXPECT_EQ(changes, (std::vector<int>{11, 12, 18, 2}));
    EXPECT_EQ(ticks(), 4u);
    EXPECT_EQ(sounds().size(), 4u);
    EXPECT_TRUE(releases.empty());
    up(-60, 96);
    // The release is reported once, with the final value, however many changes came before it.
    EXPECT_EQ(releases, (std::vector<int>{2}));
    EXPECT_EQ(slider->value(), 2);
}

TEST_F(SliderTest, ATouchOnTheTrackJumpsTheValueAtOnce) {
    // 235 lies 195 points past the first centre, 13 steps of 15, so the value is 2 + 13 = 15. It
    // is set on touch down, before any move.
    down(235, 96);
    EXPECT_EQ(slider->value(), 15);
    EXPECT_EQ(changes, (std::vector<int>{15}));
    EXPECT_EQ(ticks(), 1u);
    up(235, 96);
    EXPECT_EQ(releases, (std::vector<int>{15}));
}

TEST_F(SliderTest, AReleaseWithoutAChangeStillReportsButMakesNoSound) {
    // 160 is where the knob already stands for value 10, so the press changes nothing.
    tap(160, 96);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(releases, (std::vector<int>{10}));
    EXPECT_TRUE(sounds().empty());
}

// A second finger landing on the knob takes the drag over; however it ends, what the
// first finger changed is reported, so the party count and the circle agree.
TEST_F(SliderTest, ASecondFingerTakingOverStillReportsTheChangeOnItsWayOut) {
    for (TouchPhase last : {TouchPhase::Cancelled, TouchPhase::Ended}) {
        SCOPED_TRACE(last == TouchPhase::Cancelled ? "cancelled" : "lifted");
        releases.clear();
        // Sets the slider back from the 15 the previous round left, so that the first finger's
        // press is a real change again.
        slider->setValue(10);
        down(235, 96, 1);
        ASSERT_EQ(slider->value(), 15);
        // The second finger lands where the first has just put the knob, so it takes the drag over
        // without changing the value itself.
        down(235, 96, 2);
        engine.touchEvent(last, 2, 235, 96);
        up(235, 96, 1);
        // Exactly one report is expected after both touches are over. None would lose the first
        // finger's change, and a second would make the list 15, 15.
        EXPECT_EQ(releases, (std::vector<int>{15}));
        EXPECT_FALSE(slider->dragging());
    }
}

TEST_F(ToolkitTest, RadioButtonsAreExclusiveWithinTheirToggleGroup) {
    std::vector<std::string> pressed;
    // The callback copies the name pointer, which is fine for the string literals passed here but
    // would dangle for a temporary string. The list of presses is held by reference.
    auto radio = [&](const char* name, const char* group, float y) {
        return ui.newRadio(*layer, {.name = name, .caption = name, .group = group, .x = 0, .y = y, .width = 160,
                                    .onPress = [&pressed, name] { pressed.push_back(name); }});
    };
    auto normal = radio("Normal", "rg2", 320), romantic = radio("Romantic", "rg2", 347),
         funny = radio("Funny", "rg2", 374);
    auto male = radio("Male", "mgtfmf", 420), female = radio("Female", "mgtfmf", 447);
    // Nothing was marked by hand: the first radio made in each group starts on, and later ones
    // start off.
    EXPECT_TRUE(normal->isOn());
    EXPECT_FALSE(romantic->isOn());
    EXPECT_TRUE(male->isOn());

    tap(40, 360);  // on "Romantic" only: the rows do not overlap
    EXPECT_EQ(pressed, (std::vector<std::string>{"Romantic"}));
    EXPECT_FALSE(normal->isOn());
    EXPECT_TRUE(romantic->isOn());
    EXPECT_FALSE(funny->isOn());
    EXPECT_TRUE(male->isOn());  // another group is left alone

    tap(40, 360);  // pressing the marked one keeps it marked, and still taps
    EXPECT_TRUE(romantic->isOn());
    // Two taps so far, so two release sounds; the second plays although no mark moved.
    EXPECT_EQ(sounds(), (std::vector<std::string>(2, "snd_release.mp3")));
    tap(40, 460);
    EXPECT_TRUE(female->isOn());
    EXPECT_FALSE(male->isOn());
    EXPECT_TRUE(romantic->isOn());
}

TEST_F(ToolkitTest, TheSwitchPlaysItsSoundOncePerChangeOfState) {
    std::vector<bool> states;
    // The track spans screen x 150 to 230: the knob rests at 170 off and 210 on.
    auto sw = ui.newSwitch(*layer, {.name = "SWITCHs", .caption = "Sound", .x = 100, .y = 200, .width = 134,
                                    .on = true, .onChange = [&](bool on) { states.push_back(on); }});
    // Goes by way of the midpoint, so the widget sees two moves before the lift and not one jump.
    auto drag = [&](float from, float to) {
        down(from, 220);
        move((from + to) / 2, 220);
        move(to, 220);
        up(to, 220);
    };
    // The state carries over from one step to the next and the sound count is a running total, so
    // the steps cannot be reordered on their own.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool on;
        size_t sounds;
    } steps[] = {
        {"tap flips", [&] { tap(210, 220); }, false, 1},
        {"drag to the far end", [&] { drag(170, 240); }, true, 2},
        {"drag past the end it is at", [&] { drag(210, 228); }, true, 2},
        {"drag short of half way", [&] { drag(210, 195); }, true, 2},
        {"drag past half way", [&] { drag(210, 180); }, false, 3},
    };
    for (auto& s : steps) {
        s.act();
        EXPECT_EQ(sw->isOn(), s.on) << s.what;
        EXPECT_EQ(sounds().size(), s.sounds) << s.what;
    }
    EXPECT_EQ(states, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(sounds().back(), "snd_switch.mp3");
}

TEST_F(ToolkitTest, TheIconBarReportsTheSlotUnderTheFingerOnTouchDown) {
    std::vector<int> slots;
    auto bar = ui.newIconBar(*layer, {.name = "BAR1", .x = 0, .y = 404, .width = 320, .icons = {41, 18, 38, 39, 40},
                                      .onPress = [&](int s) { slots.push_back(s); }});
    EXPECT_EQ(bar->selected(), 1);
    struct Case {
        float x;
        int slot;
    } cases[] = {{150, 3}, {1, 1}, {63, 1}, {64, 2}, {319, 5}};
    for (auto c : cases) {
        down(c.x, 424);
        EXPECT_EQ(slots.back(), c.slot) << c.x;
        EXPECT_EQ(bar->selected(), c.slot);
        EXPECT_EQ(bar->held(), c.slot);
        up(c.x, 424);
        // Held goes back to 0, meaning no slot, on the lift, whereas the selection stays on the
        // last slot pressed.
        EXPECT_EQ(bar->held(), 0);
    }
    // Slot 1 is pressed twice running, so five reports and five sounds also show that pressing the
    // selected slot counts again.
    EXPECT_EQ(slots.size(), 5u);
    EXPECT_EQ(sounds(), (std::vector<std::string>(5, "snd_switch.mp3")));
    // The held icon shows at 85 %.
    down(150, 424);
    auto skin = std::dynamic_pointer_cast<Group>(bar->child(0));
    // With the border at 0 and the marker at 1, slot n is child n + 1, so child 4 is slot 3 and
    // child 3 its neighbour. The icon is kept across the lift, so the last check needs the skin to
    // rescale it in place and not build a new one.
    auto icon3 = skin->child(4);  // border, marker, then the icons
    EXPECT_FLOAT_EQ(icon3->xScale, 0.85f);
    EXPECT_FLOAT_EQ(skin->child(3)->xScale, 1);
    up(150, 424);
    EXPECT_FLOAT_EQ(icon3->xScale, 1);
}

TEST_F(ToolkitTest, ACallOnAnUnknownNameLogsOneLineAndChangesNothing) {
    int released = 0;
    button("mb7", &released);
    // Put on the stage before the dump below is taken, or its own arrival would show as a change.
    auto other = std::make_shared<Group>();
    engine.stage().insert(other);
    // Getters are held to the same rule as setters: they log one line and hand back null or an
    // empty string.
    std::pair<const char*, std::function<void()>> calls[] = {
        {"setCaption", [&] { ui.setCaption("mb99", "x"); }},
        {"setEnabled", [&] { ui.setEnabled("mb99", false); }},
        {"setAlpha", [&] { ui.setAlpha("mb99", 0); }},
        {"setPosition", [&] { ui.setPosition("mb99", 1, 2); }},
        {"moveToLayer", [&] { ui.moveToLayer("mb99", *other); }},
        {"setEditing", [&] { ui.setEditing("mb99", true); }},
        {"setTextColor", [&] { ui.setTextColor("mb99", Color{}); }},
        {"get", [&] { EXPECT_EQ(ui.get("mb99"), nullptr); }},
        {"caption", [&] { EXPECT_EQ(ui.caption("mb99"), ""); }},
    };
    nlohmann::json before = dumpTree(engine.stage());
    for (auto& [what, call] : calls) {
        size_t n = engine.console().lines().size();
        call();
        // An assertion and not an expectation, because the next check reads the last line and
        // would otherwise judge a line left by an earlier call.
        ASSERT_EQ(engine.console().lines().size(), n + 1) << what;
        EXPECT_NE(engine.console().lines().back().find("mb99"), std::string::npos) << what;
    }
    EXPECT_EQ(dumpTree(engine.stage()), before);
    EXPECT_FALSE(ui.has("mb99"));
}

TEST_F(ToolkitTest, APropertySetByNameSnapsTheWidgetBackToItsStoredPosition) {
    int released = 0;
    auto b = button("mb7", &released);
    // A tween moves the object itself and leaves the position stored for its name alone, which is
    // what lets the next set by name bring it back to 160,240.
    TweenTo away;
    away.x = 480.f;
    away.y = 100.f;
    engine.tween(b, away, Owner::none());
    engine.advance(500);
    ASSERT_FLOAT_EQ(b->x, 480);
    ui.setCaption("mb7", "Cancel");
    EXPECT_FLOAT_EQ(b->x, 160);
    EXPECT_FLOAT_EQ(b->y, 240);
    EXPECT_EQ(ui.caption("mb7"), "Cancel");

    ui.setPosition("mb7", 693, 463);  // a new stored place
    auto other = std::make_shared<Group>();
    engine.stage().insert(other);
    std::pair<const char*, std::function<void()>> setters[] = {
        {"setEnabled", [&] { ui.setEnabled("mb7", false); }},
        {"setAlpha", [&] { ui.setAlpha("mb7", 0.5f); }},
        {"setCaption", [&] { ui.setCaption("mb7", "Back"); }},
        {"setTextColor", [&] { ui.setTextColor("mb7", Color{0, 0, 0, 1}); }},
        {"moveToLayer", [&] { ui.moveToLayer("mb7", *other); }},
    };
    // Writing x and y directly bypasses the stored place, so each setter starts from a displaced
    // widget and must return it to 693,463. The move to another layer comes last, and the disabled
    // state from the first setter must outlast the others.
    for (auto& [what, set] : setters) {
        b->x = 373;
        b->y = 0;
        set();
        EXPECT_FLOAT_EQ(b->x, 693) << what;
        EXPECT_FLOAT_EQ(b->y, 463) << what;
    }
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_FALSE(ui.isEnabled("mb7"));
}

TEST_F(ToolkitTest, AFrameEnclosesItsGroupInItsLayerAndLiesAtTheBottom) {
    auto panel = std::make_shared<Group>();
    engine.stage().insert(panel);
    auto veil = box(160, 240, 320, 480, panel.get());
    // The labels run from x 53 to 53 + 214 = 267. The lower one starts at 370 and is 40 high,
    // which gives the bottom edge of 410.
    for (float top : {70.f, 370.f})
        ui.newLabel(*panel, {.x = 53, .y = top, .width = 214, .frameGroup = "mg31"});
    ui.newButton(*panel, {.name = "mb28", .x = 160, .y = 380, .width = 88});  // no group
    // The same group name in another layer. If it were counted, the frame would stretch to left 0,
    // top 0 and right 320.
    ui.newLabel(*layer, {.x = 0, .y = 0, .width = 320, .frameGroup = "mg31"});  // another layer
    auto frame = ui.newFrame(*panel, {.name = "boder31", .group = "mg31", .alpha = 0.9f});
    Rect r = frame->screenBounds();
    EXPECT_FLOAT_EQ(r.left, 53);
    EXPECT_FLOAT_EQ(r.top, 70);
    EXPECT_FLOAT_EQ(r.right, 267);
    EXPECT_FLOAT_EQ(r.bottom, 410);
    // The veil was inserted first, yet the frame ends up below it: a frame goes to the bottom of
    // its layer, not on top like other inserts.
    EXPECT_EQ(panel->child(0), frame);
    EXPECT_EQ(panel->child(1), veil);
    EXPECT_EQ(ui.get("boder31"), frame);

    // A group without members leaves nothing to enclose, which must log exactly one more error.
    size_t n = errors();
    ui.newFrame(*panel, {.name = "boder7", .group = "mg27"});
    EXPECT_EQ(errors(), n + 1);
}

TEST_F(ToolkitTest, TheTextFieldShowsTheCursorOnlyWhileEditingAndReportsPresses) {
    int presses = 0;
    auto field = ui.newTextField(*layer, {.name = "namebar", .caption = "Enter Your Name...", .x = 110, .y = 73,
                                          .width = 198, .textColor = Color::rgb255(20, 40, 20),
                                          .onPress = [&] { ++presses; }});
    // Reads the last text in the skin, which is what the player sees; asking the toolkit for the
    // caption gives the text without the cursor.
    auto shown = [&] { return dumpTree(*field)["children"][0]["children"].back()["text"].get<std::string>(); };
    EXPECT_EQ(shown(), "Enter Your Name...");
    down(200, 90);
    EXPECT_EQ(presses, 1);  // on touch down
    up(200, 90);
    ui.setEditing("namebar", true);
    ui.setCaption("namebar", "");
    EXPECT_EQ(shown(), "_");
    ui.setCaption("namebar", "ALEX");
    EXPECT_EQ(shown(), "ALEX_");
    EXPECT_EQ(ui.caption("namebar"), "ALEX");
    ui.setEditing("namebar", false);
    EXPECT_EQ(shown(), "ALEX");
    // Neither the lift nor the calls that change editing and caption count as a press.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace kal::ui

namespace kal::ui {
namespace {

// A rounded box is rasterised when first drawn, and not while the whole of it lies outside
// the content area (as on a setup page off to the side); one reaching in by any part draws.
TEST(RoundRectDrawing, ABoxIsDrawnOnlyWhenSomeOfItReachesTheContentArea) {
    // The place is given in two parts, the page's offset and the box's position on it, so that a
    // box can be inside its page and still outside the content area.
    struct Case {
        float pageX, x, y, rotation;
        bool drawn;
    };
    // Unturned, x and y are the box's top left corner. At x -59 a 60-wide box reaches one point
    // into view, at -60 none. Page 320 with x -270 puts it at 50, in view. Turned by 90 about that
    // corner, the 30-high box spans x - 30 to x, so x 1 still reaches in and x 0 does not.
    for (Case c : {Case{0, -59, 10, 0, true}, Case{0, -60, 10, 0, false}, Case{0, 319, 10, 0, true},
                   Case{0, 320, 10, 0, false}, Case{0, 10, -30, 0, false}, Case{0, 10, -29, 0, true},
                   Case{0, 10, 479, 0, true}, Case{0, 10, 480, 0, false}, Case{320, 10, 10, 0, false},
                   Case{320, -270, 10, 0, true}, Case{-320, 330, 10, 0, true}, Case{0, 1, 100, 90, true},
                   Case{0, 0, 100, 90, false}}) {
        SCOPED_TRACE("page " + std::to_string(c.pageX) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                     " turned " + std::to_string(c.rotation));
        // A fresh engine and renderer for each case, so the quads counted belong to this box
        // alone.
        test::EngineFixture f;
        auto page = std::make_shared<Group>();
        page->x = c.pageX;
        RoundRectStyle style;
        style.width = 60;
        style.height = 30;
        style.fill = Color{1, 0, 0, 1};
        auto box = std::make_shared<RoundRect>(f.engine, style);
        box->x = c.x;
        box->y = c.y;
        box->rotation = c.rotation;
        page->insert(box);
        f.engine.stage().insert(page);
        f.engine.render();
        auto& quads = f.platform.renderer_.quads;
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_TRUE(quads[0].tex);
            EXPECT_EQ(quads[0].tex.width, 60);
        }
        // Brought into view it draws.
        page->x = 0;
        box->x = box->y = 100;
        // Emptied so that the count covers the second frame only; for the cases drawn the first
        // time an old quad would otherwise be counted too.
        quads.clear();
        f.engine.render();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_TRUE(quads[0].tex);
    }
}

}  // namespace
}  // namespace kal::ui
