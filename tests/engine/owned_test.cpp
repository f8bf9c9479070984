#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DisplayObject.h"
#include "support/Fixture.h"

namespace kal {
namespace {

using test::EngineFixture;

// Leaving a scene cancels what the scene made, and only that.
TEST(Owned, CancelOwnedEndsOneOwnersTimersAndTweensAndNoOneElses) {
    EngineFixture f;
    int sceneA = 0, sceneB = 0;
    std::vector<std::string> fired;
    auto a = f.box(0, 0, 10, 10), b = f.box(0, 0, 10, 10), loose = f.box(0, 0, 10, 10);
    auto tweenX = [&](const ObjectPtr& obj, Owner owner) {
        TweenTo t;
        t.x = 100;
        t.time = 100;
        t.onComplete = [&fired, name = obj == a ? "a" : obj == b ? "b" : "loose"] { fired.push_back(std::string(name) + " moved"); };
        f.engine.tween(obj, t, owner);
    };
    tweenX(a, &sceneA);
    tweenX(b, &sceneB);
    tweenX(loose, Owner::none());
    f.engine.after(80, [&] { fired.push_back("a timer"); }, &sceneA);
    f.engine.after(80, [&] { fired.push_back("b timer"); }, &sceneB);
    f.engine.after(80, [&] { fired.push_back("loose timer"); }, Owner::none());

    f.engine.advance(70);  // the last frame was at 66 ms
    f.engine.cancelOwned(&sceneA);
    f.engine.cancelOwned(Owner::none());  // no owner names nothing to cancel
    f.engine.advance(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"b timer", "loose timer", "b moved", "loose moved"}));
    EXPECT_FLOAT_EQ(a->x, 66);  // stopped where the frame at 66 ms of 100 left it
    EXPECT_FLOAT_EQ(b->x, 100);
}

// A module that forgets to cancel what it started leaks nothing into the next screen:
// leaving its scene cancels its owner's, before its exit handler, which may still move
// its own objects home.
TEST(Owned, LeavingASceneCancelsItsOwnersBeforeItsExit) {
    EngineFixture f;
    int table = 0, backdrop = 0;
    std::vector<std::string> fired;
    auto piece = f.box(0, 0, 10, 10);
    SceneHandlers a;
    a.enter = [&](Group&) {
        f.engine.after(100, [&] { fired.push_back("table timer"); }, &table);
        TweenTo t;
        t.x = 50;
        t.time = 200;
        t.onComplete = [&] { fired.push_back("table tween"); };
        f.engine.tween(piece, t, &table);
        f.engine.after(100, [&] { fired.push_back("unowned timer"); }, Owner::none());
    };
    a.exit = [&](Group&) {
        TweenTo home;
        home.x = 0;
        home.time = 1;
        home.onComplete = [&] { fired.push_back("sent home"); };
        f.engine.tween(piece, home, &table);
    };
    SceneHandlers b;
    b.enter = [&](Group&) { f.engine.after(100, [&] { fired.push_back("backdrop timer"); }, &backdrop); };
    f.engine.scenes().add("a", a, &table);
    f.engine.scenes().add("b", b, &backdrop);
    f.engine.scenes().change("a", Transition::Fade, 0);
    f.engine.advance(40);
    f.engine.scenes().change("b", Transition::Fade, 0);
    f.engine.advance(300);
    EXPECT_EQ(fired, (std::vector<std::string>{"sent home", "unowned timer", "backdrop timer"}));
    EXPECT_FLOAT_EQ(piece->x, 0);
}

}  // namespace
}  // namespace kal
