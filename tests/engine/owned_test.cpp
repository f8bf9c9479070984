#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    tweenX(loose, nullptr);
    f.engine.after(80, [&] { fired.push_back("a timer"); }, &sceneA);
    f.engine.after(80, [&] { fired.push_back("b timer"); }, &sceneB);
    f.engine.after(80, [&] { fired.push_back("loose timer"); });

    f.engine.advance(70);  // the last frame was at 66 ms
    f.engine.cancelOwned(&sceneA);
    f.engine.cancelOwned(nullptr);  // no owner names nothing to cancel
    f.engine.advance(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"b timer", "loose timer", "b moved", "loose moved"}));
    EXPECT_FLOAT_EQ(a->x, 66);  // stopped where the frame at 66 ms of 100 left it
    EXPECT_FLOAT_EQ(b->x, 100);
}

}  // namespace
}  // namespace kal
