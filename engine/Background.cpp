#include "engine/Background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kal {

struct Background::State {
    struct Job {
        BackgroundId id;
        Owner owner = Owner::none();
        std::function<void()> work, done;
        int collectsSeen = 0;  // without threads: how many frames have passed since it was asked for
    };
    bool threads;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queued;           // not begun
    std::optional<Job> running;       // the one the worker is on
    std::vector<Job> finished;        // waiting for collect()
    bool stopping = false;
    bool runningCancelled = false;
    uint32_t next = 0;
    std::thread worker;

    void work() {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return stopping || !queued.empty(); });
            if (stopping) return;
            running = std::move(queued.front());
            queued.pop_front();
            runningCancelled = false;
            lock.unlock();
            running->work();
            running->work = nullptr;  // whatever it captured goes on this thread, now
            lock.lock();
            if (!runningCancelled) finished.push_back(std::move(*running));
            running.reset();
            changed.notify_all();
        }
    }
};

bool Background::threadsHere() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

Background::Background(bool threads) : s_(std::make_unique<State>()) { s_->threads = threads; }

Background::~Background() {
    {
        std::lock_guard lock(s_->mutex);
        s_->stopping = true;
        s_->queued.clear();
    }
    s_->changed.notify_all();
    if (s_->worker.joinable()) s_->worker.join();
}

BackgroundId Background::run(std::function<void()> work, std::function<void()> done, Owner owner) {
    std::lock_guard lock(s_->mutex);
    if (++s_->next == 0) s_->next = 1;
    BackgroundId id{s_->next, 1};
    s_->queued.push_back({id, owner, std::move(work), std::move(done)});
    if (s_->threads) {
        if (!s_->worker.joinable()) s_->worker = std::thread([state = s_.get()] { state->work(); });
        s_->changed.notify_all();
    }
    return id;
}

void Background::cancel(BackgroundId id) {
    if (!id) return;
    std::lock_guard lock(s_->mutex);
    std::erase_if(s_->queued, [&](const State::Job& j) { return j.id == id; });
    std::erase_if(s_->finished, [&](const State::Job& j) { return j.id == id; });
    if (s_->running && s_->running->id == id) s_->runningCancelled = true;
}

void Background::cancelOwned(Owner owner) {
    if (!owner) return;
    std::lock_guard lock(s_->mutex);
    std::erase_if(s_->queued, [&](const State::Job& j) { return j.owner == owner; });
    std::erase_if(s_->finished, [&](const State::Job& j) { return j.owner == owner; });
    if (s_->running && s_->running->owner == owner) s_->runningCancelled = true;
}

void Background::collect(bool wait) {
    std::unique_lock lock(s_->mutex);
    if (!s_->threads) {
        // Two frames: the one that follows the request draws the page as it asked to be
        // shown meanwhile, the next does the work.
        while (!s_->queued.empty() && (wait || ++s_->queued.front().collectsSeen > 1)) {
            State::Job job = std::move(s_->queued.front());
            s_->queued.pop_front();
            lock.unlock();
            job.work();
            lock.lock();
            s_->finished.push_back(std::move(job));
        }
    } else if (wait) {
        s_->changed.wait(lock, [&] { return s_->queued.empty() && !s_->running; });
    }
    // One at a time and unlocked: a `done` may ask for more work or cancel a job that
    // finished beside it.
    while (!s_->finished.empty()) {
        State::Job job = std::move(s_->finished.front());
        s_->finished.erase(s_->finished.begin());
        lock.unlock();
        if (job.done) job.done();
        lock.lock();
    }
}

bool Background::busy() const {
    std::lock_guard lock(s_->mutex);
    return !s_->queued.empty() || s_->running || !s_->finished.empty();
}

}  // namespace kal
