#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/Background.h"

namespace kal {
namespace {

// Jobs finish in the order they were asked for, one at a time, and each `done` runs on
// the thread that collects; a cancelled job's `done` never runs, whether it had begun or
// not, and cancelling by owner reaches only that owner's.
TEST(Background, JobsRunInOrderOneAtATimeAndCancelledOnesAreNeverDone) {
    for (bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "threads" : "no threads");
        Background bg(threads);
        std::vector<std::string> done;
        std::atomic<int> atOnce{0}, most{0};
        auto job = [&](std::string name, int owner) {
            return bg.run(
                [&] {
                    most = std::max(most.load(), ++atOnce);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    --atOnce;
                },
                [&done, name] { done.push_back(name); }, Owner(&done + owner));
        };
        job("a", 0);
        const BackgroundId b = job("b", 0);
        job("c", 1);
        job("d", 2);
        job("e", 1);
        bg.cancel(b);
        bg.cancelOwned(Owner(&done + 1));
        bg.collect(true);
        EXPECT_EQ(done, (std::vector<std::string>{"a", "d"}));
        EXPECT_EQ(most.load(), 1);
        EXPECT_FALSE(bg.busy());
    }
}

// With threads the work runs beside the caller, and collecting without waiting takes only
// what has finished; a job cancelled while it runs finishes its work but is never done.
TEST(Background, CollectingTakesOnlyFinishedWork) {
    Background bg(true);
    std::promise<void> gate, begun;
    std::shared_future<void> open = gate.get_future().share();
    bool doneRan = false;
    std::atomic<bool> worked{false};
    const BackgroundId id = bg.run([open, &begun, &worked] {
        begun.set_value();
        open.wait();
        worked = true;
    }, [&] { doneRan = true; }, Owner::none());
    begun.get_future().wait();
    bg.collect(false);
    EXPECT_FALSE(doneRan) << "its work has not finished";
    EXPECT_TRUE(bg.busy());
    bg.cancel(id);
    gate.set_value();
    bg.collect(true);
    EXPECT_TRUE(worked);
    EXPECT_FALSE(doneRan);
    // A `done` that asks for more work: that work is done by the next collect.
    int rounds = 0;
    std::function<void()> again = [&] {
        if (++rounds < 3) bg.run([] {}, again, Owner::none());
    };
    bg.run([] {}, again, Owner::none());
    for (int i = 0; i < 3; ++i) bg.collect(true);
    EXPECT_EQ(rounds, 3);
}

// Without threads the work waits for the second frame's collect, so the frame after the
// request draws what the page shows meanwhile; a waiting collect does it at once.
TEST(Background, WithoutThreadsTheWorkWaitsForTheSecondFrame) {
    Background bg(false);
    int worked = 0, done = 0;
    bg.run([&] { ++worked; }, [&] { ++done; }, Owner::none());
    bg.collect(false);
    EXPECT_EQ(worked, 0);
    bg.collect(false);
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(done, 1);
    bg.run([&] { ++worked; }, [&] { ++done; }, Owner::none());
    bg.collect(true);
    EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace kal
