#pragma once
#include <functional>

#include "engine/Handle.h"

namespace kal {

// One-shot timers on the engine clock. Each fires at its exact due time: while the
// callback runs, the clock reads that time.
class Timers {
public:
    TimerId after(long long now, long long delayMs, std::function<void()> fn, Owner owner);
    void cancel(TimerId h) { timers_.remove(h); }
    // Cancels every pending timer of one owner; none cancels nothing.
    void cancelOwned(Owner owner);
    bool pending(TimerId h) { return timers_.get(h) != nullptr; }
    // The earliest due time, or -1 when none is pending.
    long long nextDue();
    // Fires the earliest timer due at or before `limit`; false when there is none.
    // `setClock` moves the clock to the timer's due time before it runs.
    bool fireNext(long long limit, const std::function<void(long long)>& setClock);

private:
    struct Timer {
        long long due;
        unsigned long long order;  // timers due together fire in the order they were made
        std::function<void()> fn;
        Owner owner;
    };
    SlotMap<Timer, TimerId> timers_;
    unsigned long long made_ = 0;
};

}  // namespace kal
