/*
 * Holds one-shot callbacks and fires them one per call, earliest due first. Due times are
 * absolute, so the caller passes in the current time when making a timer and a limit when firing.
 */
#include "engine/Timers.h"

#include <algorithm>

namespace kal {

TimerId Timers::after(long long now, long long delayMs, std::function<void()> fn, Owner owner) {
    // A negative delay counts as zero, so no timer is due before it was made.
    return timers_.add(Timer{now + std::max(0LL, delayMs), made_++, std::move(fn), owner});
}

void Timers::cancelOwned(Owner owner) {
    if (!owner) return;
    for (TimerId h : timers_.handles())
        if (timers_.get(h)->owner == owner) timers_.remove(h);
}

long long Timers::nextDue() {
    long long best = -1;
    timers_.forEach([&](TimerId, const Timer& t) {
        if (best < 0 || t.due < best) best = t.due;
    });
    return best;
}

bool Timers::fireNext(long long limit, const std::function<void(long long)>& setClock) {
    TimerId best{};
    Timer* bt = nullptr;
    timers_.forEach([&](TimerId h, Timer& t) {
        if (t.due > limit) return;
        if (!bt || t.due < bt->due || (t.due == bt->due && t.order < bt->order)) {
            best = h;
            bt = &t;
        }
    });
    if (!bt) return false;
    long long due = bt->due;
    // Taken out and removed before it runs, because the callback may itself add or cancel timers.
    auto fn = std::move(bt->fn);
    timers_.remove(best);
    setClock(due);
    if (fn) fn();
    return true;
}

}  // namespace kal
