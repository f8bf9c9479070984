#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Display.h"
#include "support/Fixture.h"

namespace kal {
namespace {

using test::EngineFixture;

TEST(DisplayList, InsertStacksOnTopAndReinsertMovesToTop) {
    Group g;
    auto a = std::make_shared<Group>(), b = std::make_shared<Group>(), c = std::make_shared<Group>();
    g.insert(a);
    g.insert(b);
    g.insert(c);
    g.insert(a);
    ASSERT_EQ(g.numChildren(), 3u);
    EXPECT_EQ(g.child(0), b);
    EXPECT_EQ(g.child(2), a);
    Group other;
    other.insert(b);  // moving between parents leaves the old one
    EXPECT_EQ(g.numChildren(), 2u);
    EXPECT_EQ(b->parent(), &other);
}

TEST(DisplayList, NestedRotationAndNonUniformScaleCompose) {
    EngineFixture f;
    auto outer = std::make_shared<Group>();
    outer->x = 100;
    outer->y = 100;
    outer->rotation = 90;
    outer->xScale = 2;
    f.engine.stage().insert(outer);
    auto b = f.box(10, 0, 4, 2, outer.get());
    // Local (10, 0) is scaled to (20, 0), then turned 90° clockwise to (0, 20).
    Vec2 c = b->worldTransform().apply({0, 0});
    EXPECT_NEAR(c.x, 100, 1e-4);
    EXPECT_NEAR(c.y, 120, 1e-4);
    Rect r = b->screenBounds();
    EXPECT_NEAR(r.width(), 2, 1e-4);   // the box's height, turned
    EXPECT_NEAR(r.height(), 8, 1e-4);  // its width, doubled and turned
}

TEST(DisplayList, ImagesAtOwnOrGivenSizeByCentreOrCorner) {
    EngineFixture f;
    f.platform.fakeSizes["pic.png"] = {64, 32};
    auto own = f.engine.newImage("pic.png");
    EXPECT_EQ(own->width, 64);
    auto sized = f.engine.newImage("pic.png", 320, 480);
    sized->anchorX = sized->anchorY = 0;
    f.engine.stage().insert(sized);
    Rect r = sized->screenBounds();
    EXPECT_FLOAT_EQ(r.left, 0);
    EXPECT_FLOAT_EQ(r.bottom, 480);
    auto missing = f.engine.newImage("nope.png");
    EXPECT_EQ(missing->width, 0);
    EXPECT_EQ(f.engine.console().lines().back(), "ERROR: cannot load image \"nope.png\"");
}

TEST(DisplayList, DrawingComposesOpacityAndSkipsHidden) {
    EngineFixture f;
    auto g = std::make_shared<Group>();
    g->alpha = 0.5f;
    f.engine.stage().insert(g);
    auto b = f.box(0, 0, 10, 10, g.get());
    b->alpha = 0.5f;
    auto hidden = f.box(0, 0, 10, 10, g.get());
    hidden->alpha = 0;
    f.engine.render();
    ASSERT_EQ(f.platform.renderer_.quads.size(), 1u);
    EXPECT_FLOAT_EQ(f.platform.renderer_.quads[0].tint.a, 0.25f);
}

struct TouchLog {
    std::vector<std::string> seen;
    TouchHandler handler(const std::string& name, bool handled) {
        return [this, name, handled](const TouchEvent&) {
            seen.push_back(name);
            return handled;
        };
    }
};

TEST(Touch, TopmostFirstThenDownUntilHandled) {
    EngineFixture f;
    TouchLog log;
    auto low = f.box(160, 240, 320, 480);
    low->onTouch = log.handler("low", true);
    auto mid = f.box(160, 240, 100, 100);
    mid->onTouch = log.handler("mid", false);
    auto plain = f.box(160, 240, 100, 100);  // no handler: touches pass through
    auto top = f.box(160, 240, 100, 100);
    top->onTouch = log.handler("top", false);
    f.engine.touchEvent(TouchPhase::Began, 0, 160, 240);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"top", "mid", "low"}));
    log.seen.clear();
    f.engine.touchEvent(TouchPhase::Began, 1, 5, 5);  // outside the small boxes
    EXPECT_EQ(log.seen, (std::vector<std::string>{"low"}));
    (void)plain;
}

TEST(Touch, OpacityZeroAnywhereUpTheTreeBlocksButFaintDoesNot) {
    EngineFixture f;
    TouchLog log;
    auto layer = std::make_shared<Group>();
    f.engine.stage().insert(layer);
    auto cover = f.box(160, 240, 320, 480, layer.get());
    cover->onTouch = log.handler("cover", true);
    layer->alpha = 0;
    f.engine.touchEvent(TouchPhase::Began, 0, 100, 100);
    EXPECT_TRUE(log.seen.empty());
    layer->alpha = 1;
    cover->alpha = 0.01f;
    f.engine.touchEvent(TouchPhase::Began, 0, 100, 100);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"cover"}));
}

TEST(Touch, HitTestFollowsTheTransform) {
    EngineFixture f;
    TouchLog log;
    auto b = f.box(160, 240, 200, 20);
    b->rotation = 90;  // now 20 wide and 200 tall
    b->onTouch = log.handler("bar", true);
    f.engine.touchEvent(TouchPhase::Began, 0, 160, 330);
    f.engine.touchEvent(TouchPhase::Began, 1, 250, 240);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"bar"}));
}

TEST(Touch, FocusSendsTheRestOfTheTouchToItsHolderAlone) {
    EngineFixture f;
    std::vector<TouchPhase> phases;
    ObjectPtr button = f.box(50, 50, 40, 40);
    button->onTouch = [&](const TouchEvent& e) {
        phases.push_back(e.phase);
        if (e.phase == TouchPhase::Began) f.engine.touch().setFocus(button, e.id);
        if (e.phase == TouchPhase::Ended) f.engine.touch().setFocus(nullptr, e.id);
        return true;
    };
    auto other = f.box(250, 400, 100, 100);
    int otherSeen = 0;
    other->onTouch = [&](const TouchEvent&) { ++otherSeen; return true; };
    f.engine.touchEvent(TouchPhase::Began, 0, 50, 50);
    f.engine.touchEvent(TouchPhase::Moved, 0, 250, 400);
    f.engine.touchEvent(TouchPhase::Ended, 0, 250, 400);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(otherSeen, 0);
    f.engine.touchEvent(TouchPhase::Began, 0, 250, 400);  // focus was given back
    EXPECT_EQ(otherSeen, 1);
}

TEST(Touch, AHandlerThatHidesItselfOrRestacksIsSafe) {
    EngineFixture f;
    auto a = f.box(160, 240, 100, 100);
    auto b = f.box(160, 240, 100, 100);
    int aSeen = 0;
    a->onTouch = [&](const TouchEvent&) { ++aSeen; return true; };
    b->onTouch = [&](const TouchEvent&) {
        b->removeSelf();
        a->alpha = 0;
        return false;
    };
    f.engine.touchEvent(TouchPhase::Began, 0, 160, 240);
    EXPECT_EQ(aSeen, 0);  // hidden by the handler above it: takes no touch
}

// A finger in the letterbox bars reaches nothing, even what pokes out past the edge; a
// touch begun on the content keeps its holder wherever it goes.
TEST(Touch, OnlyTheContentAreaTakesTouches) {
    EngineFixture f;
    TouchLog log;
    auto wide = f.box(160, 240, 400, 560);  // reaches 40 points past every edge
    wide->onTouch = log.handler("wide", true);
    struct Point {
        float x, y;
        bool reaches;
    };
    for (Point p : {Point{0, 0, true}, Point{319.9f, 479.9f, true}, Point{320, 240, false}, Point{160, 480, false},
                    Point{-0.1f, 240, false},
                    Point{320.1f, 240, false}, Point{160, -0.1f, false}, Point{160, 480.5f, false}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        log.seen.clear();
        f.engine.touchEvent(TouchPhase::Began, 0, p.x, p.y);
        f.engine.touchEvent(TouchPhase::Ended, 0, p.x, p.y);
        EXPECT_EQ(log.seen.size(), p.reaches ? 2u : 0u);
    }

    // Begun in the bar and slid in: still nothing, to its end.
    log.seen.clear();
    f.engine.touchEvent(TouchPhase::Began, 1, -10, 240);
    f.engine.touchEvent(TouchPhase::Moved, 1, 100, 240);
    f.engine.touchEvent(TouchPhase::Ended, 1, 100, 240);
    EXPECT_TRUE(log.seen.empty());

    // A holder of the focus gets the rest of its touch out in the bar.
    std::vector<TouchPhase> held;
    auto button = f.box(50, 50, 40, 40);
    button->onTouch = [&](const TouchEvent& e) {
        held.push_back(e.phase);
        if (e.phase == TouchPhase::Began) f.engine.touch().setFocus(button, e.id);
        return true;
    };
    f.engine.touchEvent(TouchPhase::Began, 2, 50, 50);
    f.engine.touchEvent(TouchPhase::Moved, 2, -30, 50);
    f.engine.touchEvent(TouchPhase::Ended, 2, -30, 50);
    EXPECT_EQ(held, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

// A holder keeps its touch to the end, but not past what a player can see: a finger
// down again without an up cancels its old touch first, and an end whose holder has slid
// wholly out of the content area (its page gone) comes as a cancel.
TEST(Touch, AHeldTouchEndsAsACancelWhenItsHolderIsGoneFromSight) {
    EngineFixture f;
    std::vector<std::pair<TouchPhase, float>> held;
    auto knob = f.box(50, 50, 40, 40);
    knob->onTouch = [&](const TouchEvent& e) {
        held.emplace_back(e.phase, e.x);
        if (e.phase == TouchPhase::Began) f.engine.touch().setFocus(knob, e.id);
        return true;
    };
    using P = TouchPhase;
    using Seen = std::vector<std::pair<TouchPhase, float>>;
    f.engine.touchEvent(P::Began, 1, 50, 50);
    f.engine.touchEvent(P::Began, 1, 60, 50);
    f.engine.touchEvent(P::Ended, 1, 60, 50);
    EXPECT_EQ(held, (Seen{{P::Began, 50}, {P::Cancelled, 60}, {P::Began, 60}, {P::Ended, 60}}));

    held.clear();
    f.engine.touchEvent(P::Began, 2, 50, 50);
    knob->x = 370;  // its page slid away: just off the right edge
    f.engine.touchEvent(P::Ended, 2, 50, 50);
    knob->x = 335;  // a part still in sight: the end stays an end
    f.engine.touchEvent(P::Began, 3, 10, 10);
    f.engine.touch().setFocus(knob, 3);
    f.engine.touchEvent(P::Ended, 3, 10, 10);
    EXPECT_EQ(held, (Seen{{P::Began, 50}, {P::Cancelled, 50}, {P::Ended, 10}}));
}

// Two fingers on what has slid out of sight together (a page left while both stayed):
// the next touch of a third finger cancels each of them once, then goes on.
TEST(Touch, TwoTouchesHeldOutOfSightAreEachCancelledOnce) {
    EngineFixture f;
    std::vector<std::pair<int, TouchPhase>> seen;
    std::vector<ObjectPtr> knobs;
    for (float y : {50.f, 150.f}) {
        auto knob = f.box(50, y, 40, 40);
        knob->onTouch = [&, held = std::weak_ptr<DisplayObject>(knob)](const TouchEvent& e) {
            seen.emplace_back(e.id, e.phase);
            if (e.phase == TouchPhase::Began) f.engine.touch().setFocus(held.lock(), e.id);
            return true;
        };
        knobs.push_back(knob);
    }
    using P = TouchPhase;
    f.engine.touchEvent(P::Began, 1, 50, 50);
    f.engine.touchEvent(P::Began, 2, 50, 150);
    for (auto& k : knobs) k->x = 400;  // the page they were on slid away
    f.engine.touchEvent(P::Began, 3, 160, 400);
    EXPECT_EQ(seen, (std::vector<std::pair<int, P>>{{1, P::Began}, {2, P::Began}, {1, P::Cancelled}, {2, P::Cancelled}}));
    EXPECT_FALSE(f.engine.touch().focus(1));
    EXPECT_FALSE(f.engine.touch().focus(2));
}

// In a paged group (the setup pages side by side) a child answers only on its own page:
// whatever of it pokes past the page's edge is dead.
TEST(Touch, APagedGroupKeepsEachChildToItsPage) {
    EngineFixture f;
    TouchLog log;
    auto strip = std::make_shared<Group>();
    strip->pageWidth = 320;
    f.engine.stage().insert(strip);
    auto right = f.box(693, 240, 108, 40, strip.get());  // page 3, spans 639 to 747
    right->onTouch = log.handler("page3", true);
    auto left = f.box(53, 240, 108, 40, strip.get());  // page 1, spans -1 to 107
    left->onTouch = log.handler("page1", true);
    // Across the edge between pages 1 and 2: the lower one's centre is on page 1, the
    // upper one's on page 2; where both lie, each takes only its own page's side.
    auto second = f.box(400, 100, 180, 40, strip.get());  // page 2, spans 310 to 490
    second->onTouch = log.handler("page2", true);
    auto straddling = f.box(290, 100, 80, 40, strip.get());  // page 1, spans 250 to 330
    straddling->onTouch = log.handler("page1 edge", true);
    struct Case {
        float stripX, x;
        const char* who;
        float y = 240;
    };
    for (Case c : {Case{0, 0.5f, "page1"}, Case{320, 319.5f, ""}, Case{-320, 319.5f, ""}, Case{-640, 0.5f, "page3"},
                   Case{-639, 0.5f, ""}, Case{-100, 219.5f, "page1 edge", 100}, Case{-100, 220, "page2", 100},
                   Case{-5, 300, "page1 edge", 100}}) {
        SCOPED_TRACE(std::to_string(c.stripX) + " " + std::to_string(c.x));
        strip->x = c.stripX;
        log.seen.clear();
        f.engine.touchEvent(TouchPhase::Began, 0, c.x, c.y);
        f.engine.touchEvent(TouchPhase::Cancelled, 0, c.x, c.y);
        if (*c.who)
            EXPECT_EQ(log.seen, (std::vector<std::string>{c.who, c.who}));
        else
            EXPECT_TRUE(log.seen.empty());
    }
}

}  // namespace
}  // namespace kal
