/*
 * Drives the engine's clock into a moment it can't leave and checks that it gives up with one
 * console error, that a mere crowd of timers isn't taken for this, and that a running script
 * reports it by line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Script.h"
#include "support/Fixture.h"

namespace kal {
namespace {

using test::EngineFixture;

// A timer that re-arms itself with no delay would hold the clock at one moment for ever.
void rearmForever(Engine& e) {
    e.after(0, [&e] { rearmForever(e); }, Owner::none());
}

TEST(ClockGuard, AClockThatMakesNoProgressStopsWithOneError) {
    EngineFixture f;
    f.engine.advance(100);
    rearmForever(f.engine);
    // Would end at 150, but the timer due at 100 queues another for 100 each time it fires, so the
    // clock can't move on.
    f.engine.advance(50);
    EXPECT_TRUE(f.engine.stalled());
    EXPECT_EQ(f.engine.now(), 100);
    EXPECT_EQ(f.engine.console().lines().back(),
              "ERROR: the clock stopped at 100 ms: timers or tweens keep falling due at that moment without end");
    const auto frames = f.engine.frameCount();
    const auto lines = f.engine.console().lines().size();
    f.engine.advance(1000);  // stays stopped, and says so only once
    EXPECT_EQ(f.engine.now(), 100);
    EXPECT_EQ(f.engine.frameCount(), frames);
    EXPECT_EQ(f.engine.console().lines().size(), lines);
}

TEST(ClockGuard, ManyTimersAtOneMomentAreNotAStall) {
    EngineFixture f;
    int fired = 0;
    for (int i = 0; i < 1000; ++i) f.engine.after(20, [&] { ++fired; }, Owner::none());
    f.engine.advance(40);
    EXPECT_EQ(fired, 1000);
    EXPECT_FALSE(f.engine.stalled());
    EXPECT_EQ(f.engine.now(), 40);
}

TEST(ClockGuard, AScriptEndsWithAnErrorAtTheLineWhereTheClockStopped) {
    EngineFixture f;
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("wait 30\nwait 30\nwait 30\n", "stuck.txt", commands, error)) << error;
    f.engine.after(40, [&] { rearmForever(f.engine); }, Owner::none());
    EXPECT_EQ(runScript(f.engine, commands, "stuck.txt", {}), "stuck.txt:2: the clock stopped at 40 ms");
}

}  // namespace
}  // namespace kal
