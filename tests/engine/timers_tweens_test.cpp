/*
 * Drives timers, frame listeners and tweens on a clock that moves only when a test advances it, so
 * every time can be checked to the millisecond. One advance may pass many due moments, and
 * callbacks run with now() set to their own due time, not the end of the advance. Tweens write to
 * display objects on frames and also at their exact end. Handles let callers cancel work and must
 * stay harmless once their entry has gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/DisplayObject.h"
#include "support/Fixture.h"

namespace kal {
namespace {

using test::EngineFixture;

TEST(Timers, FireAtTheirExactDueTimeInOrder) {
    EngineFixture f;
    std::vector<std::pair<int, long long>> fired;
    f.engine.after(100, [&] { fired.push_back({1, f.engine.now()}); }, Owner::none());
    f.engine.after(35, [&] { fired.push_back({2, f.engine.now()}); }, Owner::none());
    f.engine.after(35, [&] { fired.push_back({3, f.engine.now()}); }, Owner::none());
    f.engine.advance(99);
    // Only the two timers due at 35 have run by 99. They share a due time and keep the order in
    // which they were made.
    ASSERT_EQ(fired.size(), 2u);
    f.engine.advance(1);
    EXPECT_EQ(fired, (std::vector<std::pair<int, long long>>{{2, 35}, {3, 35}, {1, 100}}));
}

TEST(Timers, TimerMadeInsideACallbackCountsFromThatDueTime) {
    EngineFixture f;
    long long inner = -1;
    f.engine.after(10, [&] { f.engine.after(15, [&] { inner = f.engine.now(); }, Owner::none()); }, Owner::none());
    f.engine.advance(1000);
    // The outer timer runs at 10 and the inner one 15 later, at 25, though a single advance covers
    // both. Counting from the end of the advance would leave it unfired.
    EXPECT_EQ(inner, 25);
}

TEST(Timers, CancelAndStaleHandlesAreHarmless) {
    EngineFixture f;
    int runs = 0;
    TimerId a = f.engine.after(50, [&] { ++runs; }, Owner::none());
    f.engine.cancelTimer(a);
    f.engine.cancelTimer(a);
    TimerId b = f.engine.after(50, [&] { ++runs; }, Owner::none());  // may reuse a's slot
    f.engine.cancelTimer(a);                          // stale: must not cancel b
    f.engine.advance(60);
    EXPECT_EQ(runs, 1);
    f.engine.cancelTimer(b);  // already fired
    f.engine.cancelTimer(TimerId{});
}

// Each kind of slot names its own entries: a timer's handle given to a tween or
// listener call is a compile error, not a cancel of whatever shares its slot number.
template <typename Id>
concept CancelsTween = requires(Engine& e, Id id) { e.cancelTween(id); };
// A requires expression asks only whether the call would compile, so these concepts and the
// assertions under them run nothing. An implicit conversion between the handle types would break
// the build here.
template <typename Id>
concept CancelsTimer = requires(Engine& e, Id id) { e.cancelTimer(id); };
template <typename Id>
concept RemovesListener = requires(Engine& e, Id id) { e.removeFrameListener(id); };
static_assert(CancelsTimer<TimerId> && !CancelsTimer<TweenId> && !CancelsTimer<FrameListenerId>);
static_assert(CancelsTween<TweenId> && !CancelsTween<TimerId> && !CancelsTween<FrameListenerId>);
static_assert(RemovesListener<FrameListenerId> && !RemovesListener<TimerId> && !RemovesListener<TweenId>);

// The box is centred at (160, 240) and measures 320 by 480, so it covers the touch at (10, 10).
// The clock is moved to 200 first, which runs the timer before the touch is delivered.
TEST(Timers, AnInputStampedAtTSeesTimersDueAtT) {
    EngineFixture f;
    bool fired = false, seenFired = false;
    f.engine.after(200, [&] { fired = true; }, Owner::none());
    auto b = f.box(160, 240, 320, 480);
    b->onTouch = [&](const TouchEvent&) { seenFired = fired; return true; };
    f.engine.advanceTo(200);
    f.engine.touchEvent(TouchPhase::Began, 0, 10, 10);
    EXPECT_TRUE(seenFired);
}

TEST(Frames, RunThirtyTimesASecond) {
    EngineFixture f;
    std::vector<long long> times;
    f.engine.onFrame([&](long long t) { times.push_back(t); });
    f.engine.advance(1000);
    ASSERT_EQ(times.size(), 30u);
    EXPECT_EQ(times.front(), 33);
    // Thirty steps of a flat 33 ms would end at 990, so the last frame at 1000 shows that the
    // fractions are not lost.
    EXPECT_EQ(times.back(), 1000);
}

TEST(Easing, EveryCurveAtItsEndsAndMiddle) {
    struct Case {
        Easing e;
        float mid;
    };
    // The longer formulas come to 0.96875 for OutExpo, 1.015625 for OutElastic and 0.765625 for
    // OutBounce. The elastic curve passes 1 before settling, so eased values must not be assumed
    // to stay between 0 and 1.
    const Case cases[] = {
        {Easing::Linear, 0.5f},
        {Easing::InQuad, 0.25f},
        {Easing::OutQuad, 0.75f},
        {Easing::OutExpo, 1 - std::pow(2.f, -5.f)},
        {Easing::OutElastic, std::pow(2.f, -5.f) * std::sin((5 - 0.75f) * 2 * 3.14159265f / 3) + 1},
        {Easing::OutBounce, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(easingName(c.e)));
        EXPECT_FLOAT_EQ(ease(c.e, 0), 0);
        EXPECT_FLOAT_EQ(ease(c.e, 1), 1);
        EXPECT_NEAR(ease(c.e, 0.5f), c.mid, 1e-5);
    }
    // No two curves may be the same one under another name.
    for (size_t i = 0; i < std::size(cases); ++i)
        for (size_t j = i + 1; j < std::size(cases); ++j)
            EXPECT_NE(ease(cases[i].e, 0.37f), ease(cases[j].e, 0.37f)) << easingName(cases[i].e) << " vs "
                                                                       << easingName(cases[j].e);
}

TEST(Tweens, MoveEveryPropertyAndCompleteOnce) {
    EngineFixture f;
    auto b = f.box(0, 0, 10, 10);
    int done = 0;
    TweenTo t;
    t.x = 100;
    t.y = -50;
    t.rotation = 90;
    t.xScale = 2;
    t.yScale = 3;
    t.alpha = 0.5f;
    t.time = 300;
    t.delay = 100;
    t.onComplete = [&] { ++done; };
    f.engine.tween(b, t, Owner::none());
    f.engine.advance(100);
    EXPECT_FLOAT_EQ(b->x, 0);  // still in its delay
    // The clock now stands at 500, past the end at 100 + 300 = 400, so each property must rest
    // exactly on its goal and the callback must have run once.
    f.engine.advance(400);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(b->x, 100);
    EXPECT_FLOAT_EQ(b->y, -50);
    EXPECT_FLOAT_EQ(b->rotation, 90);
    EXPECT_FLOAT_EQ(b->xScale, 2);
    EXPECT_FLOAT_EQ(b->yScale, 3);
    EXPECT_FLOAT_EQ(b->alpha, 0.5f);
}

TEST(Tweens, StartFromWhereTheObjectIsWhenTheDelayEnds) {
    EngineFixture f;
    auto b = f.box(0, 0, 10, 10);
    TweenTo t;
    t.x = 100;
    t.time = 100;
    t.delay = 200;
    f.engine.tween(b, t, Owner::none());
    b->x = 50;  // moved during the delay
    f.engine.advanceTo(250);
    // A linear run from 0 would reach at most 50 by now, halfway through its 100 ms. Being past 50
    // shows that the start was read when the delay ended at 200.
    EXPECT_GT(b->x, 50);
    EXPECT_LT(b->x, 100);
}

TEST(Tweens, WithoutADelayRunFromWhereTheObjectStoodWhenMade) {
    EngineFixture f;
    auto b = f.box(100, 0, 10, 10);
    TweenTo t;
    t.x = 199;
    t.time = 99;
    f.engine.tween(b, t, Owner::none());
    b->x = 0;  // moved before the first frame: the tween still runs from 100
    f.engine.advanceTo(66);
    // Two thirds of the way from 100 to 199 is 100 + 99 * 66 / 99 = 166. Starting from the moved
    // position of 0 would give about 132.7.
    EXPECT_NEAR(b->x, 166, 0.01);
}

TEST(Tweens, EndAtTheirExactTimeEvenBetweenFrames) {
    EngineFixture f;
    auto b = f.box(0, 0, 10, 10);
    long long completedAt = -1;
    float seenByTimer = -1;
    TweenTo t;
    t.x = 320;
    t.time = 500;  // ends at 500, between the frames at 499 and 533
    t.onComplete = [&] { completedAt = f.engine.now(); };
    f.engine.tween(b, t, Owner::none());
    f.engine.after(500, [&] { seenByTimer = b->x; }, Owner::none());
    // Stopping at 510, before the next frame, means that only the tween's own end can have brought
    // x to 320.
    f.engine.advanceTo(510);
    EXPECT_EQ(completedAt, 500);
    EXPECT_FLOAT_EQ(seenByTimer, 320);  // a timer due at the same moment sees it done
}

TEST(Tweens, CancelLeavesTheValueWhereItStoodWithoutCompleting) {
    EngineFixture f;
    auto b = f.box(0, 0, 10, 10);
    bool done = false;
    TweenTo t;
    t.x = 300;
    t.time = 1000;
    t.onComplete = [&] { done = true; };
    TweenId h = f.engine.tween(b, t, Owner::none());
    f.engine.advanceTo(500);
    float mid = b->x;
    // Half of 1000 ms gives half of 300. The tolerance allows for x having last been set on a
    // frame slightly before 500.
    EXPECT_NEAR(mid, 150, 1);
    f.engine.cancelTween(h);
    f.engine.advance(2000);
    EXPECT_FLOAT_EQ(b->x, mid);
    EXPECT_FALSE(done);
    f.engine.cancelTween(h);  // already gone
}

TEST(Tweens, ATargetThatIsGoneJustEnds) {
    EngineFixture f;
    bool done = false;
    {
        auto b = f.box(0, 0, 10, 10);
        TweenTo t;
        t.x = 10;
        t.onComplete = [&] { done = true; };
        f.engine.tween(b, t, Owner::none());
        b->removeSelf();
    }
    f.engine.advance(1000);
    EXPECT_FALSE(done);
    EXPECT_EQ(f.engine.tweens().count(), 0u);
}

TEST(Tweens, OnCompleteMayStartTheNextTween) {
    EngineFixture f;
    auto b = f.box(0, 0, 10, 10);
    TweenTo first;
    first.x = 10;
    first.time = 100;
    // This runs while the engine is finishing the first tween, so adding a tween at that point
    // must work. The second runs from 100 to 200 and brings x back to 0; if it were lost, x would
    // stay at 10.
    first.onComplete = [&] {
        TweenTo second;
        second.x = 0;
        second.time = 100;
        f.engine.tween(b, second, Owner::none());
    };
    f.engine.tween(b, first, Owner::none());
    f.engine.advance(400);
    EXPECT_FLOAT_EQ(b->x, 0);
}

}  // namespace
}  // namespace kal
