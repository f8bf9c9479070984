/*
 * Drives the engine's scene manager through a fixture and checks the order of scene handlers, when
 * a requested change really happens, and what a transition does to the views. Most tests add
 * scenes, change between them and move the clock on with advance(), so results depend on virtual
 * time and not on the machine. A change runs its handlers at once when nothing is being handled,
 * and otherwise waits for the running handler to return; the transition then only animates the
 * views. Touches and a recorded list of calls show which scene was live at each step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"
#include "support/Fixture.h"

namespace kal {
namespace {

using test::EngineFixture;

// Collects handler calls in one list, so that the order between scenes can be compared as well as
// the order within one. The handlers point back at this object, so it must stay in place while the
// engine may call them.
struct SceneLog {
    std::vector<std::string> calls;
    SceneHandlers handlers(const std::string& name) {
        SceneHandlers h;
        h.load = [this, name] { calls.push_back(name + ".load"); };
        h.create = [this, name](Group&) { calls.push_back(name + ".create"); };
        h.enter = [this, name](Group&) { calls.push_back(name + ".enter"); };
        h.exit = [this, name](Group&) { calls.push_back(name + ".exit"); };
        return h;
    }
};

TEST(Scenes, CreateRunsOnFirstEntryOnlyAndExitBeforeTheNextEnter) {
    EngineFixture f;
    SceneLog log;
    f.engine.scenes().add("a", log.handlers("a"), Owner::none());
    f.engine.scenes().add("b", log.handlers("b"), Owner::none());
    f.engine.scenes().change("a", Transition::Fade, 0);
    // The advance of 1000 ms outlasts this 800 ms zoom, so the next change starts from a settled
    // scene.
    f.engine.scenes().change("b", Transition::Zoom, 800);
    f.engine.advance(1000);
    // No advance follows, yet b.exit and a.enter are expected: the handlers and current() do not
    // wait for the 500 ms fade. Scene a was built on its first entry, so load and create do not
    // run again.
    f.engine.scenes().change("a", Transition::Fade, 500);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.load", "a.create", "a.enter", "a.exit", "b.load", "b.create",
                                                   "b.enter", "b.exit", "a.enter"}));
    EXPECT_EQ(f.engine.scenes().current(), "a");
}

TEST(Scenes, AChangeAskedForInsideEnterIsHonoured) {
    EngineFixture f;
    SceneLog log;
    SceneHandlers first = log.handlers("first");
    // Replaces just the enter handler; load, create and exit still log as before. The entry
    // written after the nested change must come before first.exit, which shows that the change
    // waits for enter to return. It is still done before the outer change() returns, since the
    // test never advances the clock.
    first.enter = [&](Group&) {
        log.calls.push_back("first.enter");
        f.engine.scenes().change("second", Transition::Fade, 1000);
        log.calls.push_back("first.enter.after");
    };
    f.engine.scenes().add("first", first, Owner::none());
    f.engine.scenes().add("second", log.handlers("second"), Owner::none());
    f.engine.scenes().change("first", Transition::Fade, 0);
    EXPECT_EQ(f.engine.scenes().current(), "second");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first.load", "first.create", "first.enter", "first.enter.after",
                                                   "first.exit", "second.load", "second.create", "second.enter"}));
}

// A change asked for while a touch, a timer, a tween's end or a frame is being handled
// waits for that handler to finish: the rest of it still runs in the scene it started
// in, and the change is done before the next event, at the same moment.
TEST(Scenes, AChangeAskedForByAnEventRunsWhenThatEventIsDone) {
    // `arm` prepares one kind of event that calls the given function about 50 ms into the run, so
    // one check serves them all.
    struct Case {
        const char* by;
        std::function<void(EngineFixture&, std::function<void()>)> arm;
    };
    const std::vector<Case> cases = {
        {"touch",
         [](EngineFixture& f, std::function<void()> ask) {
             auto pad = f.box(160, 240, 320, 480);
             pad->onTouch = [ask](const TouchEvent&) {
                 ask();
                 return true;
             };
             // The box covers the whole 320 by 480 stage, so a touch at 10,10 lands on it. The
             // touch is sent from a timer because it has to happen during advance().
             f.engine.after(50, [&f] { f.engine.touchEvent(TouchPhase::Began, 1, 10, 10); }, Owner::none());
         }},
        {"timer", [](EngineFixture& f, std::function<void()> ask) { f.engine.after(50, ask, Owner::none()); }},
        {"tween's end",
         [](EngineFixture& f, std::function<void()> ask) {
             TweenTo t;
             t.x = 5;
             t.time = 50;
             t.onComplete = ask;
             f.engine.tween(f.box(0, 0, 1, 1), t, Owner::none());
         }},
        {"frame",
         [](EngineFixture& f, std::function<void()> ask) {
             // The frame callback keeps being called after it has asked, so the flag stops it
             // asking again. It is shared because the callback cannot alter its own captured
             // copies, only what they point to.
             auto once = std::make_shared<bool>(false);
             f.engine.onFrame([once, ask](long long now) {
                 if (now < 50 || *once) return;
                 *once = true;
                 ask();
             });
         }},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        SceneLog log;
        f.engine.scenes().add("a", log.handlers("a"), Owner::none());
        f.engine.scenes().add("b", log.handlers("b"), Owner::none());
        f.engine.scenes().change("a", Transition::Fade, 0);
        // Forgets the load, create and enter of the first scene, so the list starts with the
        // request.
        log.calls.clear();
        long long changedAt = -1;
        c.arm(f, [&] {
            // The last argument is called once the new scene has been entered, not when the 300 ms
            // fade ends: the test wants its time at 67 ms at most, where the end of the fade would
            // be past 350.
            f.engine.scenes().change("b", Transition::Fade, 300, [&] {
                log.calls.push_back("then");
                changedAt = f.engine.now();
            });
            // Written after change() has returned, and still expected to name a. This is the proof
            // that the request was put off and not carried out on the spot.
            log.calls.push_back("asked in " + f.engine.scenes().current());
        });
        f.engine.advance(200);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"asked in a", "a.exit", "b.load", "b.create", "b.enter", "then"}))
            << "asked for by a " << c.by;
        EXPECT_EQ(f.engine.scenes().current(), "b") << c.by;
        EXPECT_GE(changedAt, 50) << c.by;
        EXPECT_LE(changedAt, 67) << c.by;  // the frame that asks comes at 66 ms
    }
}

TEST(Scenes, UnknownSceneIsLoggedAndChangesNothing) {
    EngineFixture f;
    f.engine.scenes().add("a", {}, Owner::none());
    f.engine.scenes().change("a", Transition::Fade, 0);
    f.engine.scenes().change("zz", Transition::Fade, 0);
    EXPECT_EQ(f.engine.scenes().current(), "a");
    EXPECT_EQ(f.engine.console().lines().back(), "ERROR: no scene named \"zz\"");
}

TEST(Scenes, TransitionsActOnViewsNeverOnStageObjects) {
    EngineFixture f;
    f.engine.scenes().add("a", {}, Owner::none());
    f.engine.scenes().add("b", {}, Owner::none());
    f.engine.scenes().change("a", Transition::Fade, 0);
    auto overlay = f.box(160, 240, 320, 480);  // placed on the stage, above the scene layer
    for (Transition kind : {Transition::Fade, Transition::Zoom}) {
        // The fade goes from a to b and the zoom back to a, so b is the outgoing view when the
        // loop ends.
        f.engine.scenes().change(kind == Transition::Fade ? "b" : "a", kind, 1000);
        // Halfway through the 1000 ms the incoming alpha must lie strictly between 0 and 1. The
        // later 600 ms takes the total to 1100, past the end, where alpha and scale must be back
        // at exactly 1.
        f.engine.advance(500);
        auto incoming = f.engine.scenes().view(f.engine.scenes().current());
        EXPECT_GT(incoming->alpha, 0);
        EXPECT_LT(incoming->alpha, 1);
        EXPECT_FLOAT_EQ(overlay->alpha, 1);
        EXPECT_FLOAT_EQ(overlay->xScale, 1);
        f.engine.advance(600);
        EXPECT_FLOAT_EQ(incoming->alpha, 1);
        EXPECT_FLOAT_EQ(incoming->xScale, 1);
    }
    EXPECT_FALSE(f.engine.scenes().view("b")->isVisible);  // the outgoing view is put away
    // The scene layer is the stage's lowest child, so objects placed straight on the stage are
    // drawn over any scene.
    EXPECT_EQ(f.engine.stage().child(0), f.engine.scenes().layer());
}

TEST(Scenes, ANewChangeDuringATransitionSettlesTheOldOne) {
    EngineFixture f;
    for (auto n : {"a", "b", "c"}) f.engine.scenes().add(n, {}, Owner::none());
    f.engine.scenes().change("a", Transition::Fade, 0);
    f.engine.scenes().change("b", Transition::Zoom, 800);
    f.engine.advance(100);
    // Comes 100 ms into an 800 ms zoom, when a is still leaving and b is part way in. Both must
    // end up hidden, and b's scale must return to 1 or it would come back at the wrong size.
    f.engine.scenes().change("c", Transition::Fade, 0);
    // Runs well past the time the zoom would have ended, so a leftover tween that still moved a
    // view would show in the checks.
    f.engine.advance(2000);
    EXPECT_FALSE(f.engine.scenes().view("a")->isVisible);
    EXPECT_FALSE(f.engine.scenes().view("b")->isVisible);
    auto c = f.engine.scenes().view("c");
    EXPECT_TRUE(c->isVisible);
    EXPECT_FLOAT_EQ(c->alpha, 1);
    EXPECT_FLOAT_EQ(f.engine.scenes().view("b")->xScale, 1);
}

// A view that is leaving takes no touches, however long its fade; the incoming one does,
// and a view coming back takes them again.
TEST(Scenes, ALeavingViewTakesNoTouches) {
    EngineFixture f;
    f.engine.scenes().add("a", {}, Owner::none());
    f.engine.scenes().add("b", {}, Owner::none());
    f.engine.scenes().change("a", Transition::Fade, 0);
    std::vector<std::string> seen;
    // Puts a box the size of the stage into the named scene's view. It works for b before b has
    // been entered, so a view is there from add() on.
    auto surface = [&](const char* scene) {
        auto b = f.box(160, 240, 320, 480, f.engine.scenes().view(scene).get());
        b->onTouch = [&seen, scene](const TouchEvent& e) {
            if (e.phase == TouchPhase::Began) seen.push_back(scene);
            return false;  // lets the touch on down, to whatever lies beneath
        };
    };
    surface("a");
    surface("b");
    // Sends the end as well as the start, so touch 0 is free again before the next one.
    auto touch = [&] {
        f.engine.touchEvent(TouchPhase::Began, 0, 160, 240);
        f.engine.touchEvent(TouchPhase::Ended, 0, 160, 240);
    };
    touch();
    f.engine.scenes().change("b", Transition::Fade, 500);
    f.engine.advance(100);
    // 100 ms into the fade both views are on the stage. As the boxes pass touches on, a leaving
    // view that still listened would add a second name to the list here.
    touch();
    f.engine.advance(600);
    touch();
    f.engine.scenes().change("a", Transition::Zoom, 800);
    f.engine.advance(1000);
    touch();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b", "a"}));
}

}  // namespace
}  // namespace kal
