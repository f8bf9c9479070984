#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kal {

// Who made a timer or tween, so that all of one owner's can be cancelled at once (a
// scene on its way out, say). Any stable address serves, the module or the view the
// timer belongs to; one that outlives every screen says so with Owner::none(), never
// by a bare null.
class Owner {
public:
    constexpr Owner(const void* key) : key_(key) {}
    Owner(std::nullptr_t) = delete;
    static constexpr Owner none() { return Owner(); }
    explicit operator bool() const { return key_ != nullptr; }
    bool operator==(const Owner&) const = default;

private:
    constexpr Owner() = default;
    const void* key_ = nullptr;
};

// A small value naming a timer, tween or listener. Index and generation are both
// non-zero for a live handle, so a default-constructed handle means "none" and a
// handle whose slot was reused simply stops matching. Each kind of slot has its own
// tag, so a timer's handle handed to a tween call does not compile.
template <typename Tag>
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const Handle&) const = default;
};

using TimerId = Handle<struct TimerTag>;
using TweenId = Handle<struct TweenTag>;
using FrameListenerId = Handle<struct FrameListenerTag>;

// Generation-counted slots: removal bumps the generation so stale handles are harmless.
template <typename T, typename Id>
class SlotMap {
public:
    Id add(T value) {
        uint32_t i;
        if (!free_.empty()) {
            i = free_.back();
            free_.pop_back();
        } else {
            i = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
            // Room for every slot to be free, so that a removal (a tween ending mid-frame)
            // never allocates.
            if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
        }
        Slot& s = slots_[i];
        s.value = std::move(value);
        s.generation = nextGeneration(s.generation);
        return Id{i + 1, s.generation};
    }

    T* get(Id h) {
        if (!h || h.index == 0 || h.index > slots_.size()) return nullptr;
        Slot& s = slots_[h.index - 1];
        if (s.generation != h.generation || !s.value) return nullptr;
        return &*s.value;
    }

    bool remove(Id h) {
        if (!get(h)) return false;
        Slot& s = slots_[h.index - 1];
        s.value.reset();
        free_.push_back(h.index - 1);
        return true;
    }

    // Handles of every live entry, in slot order; safe to act on while iterating it.
    std::vector<Id> handles() const {
        std::vector<Id> out;
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) out.push_back(Id{i + 1, slots_[i].generation});
        return out;
    }

    // The same, into a vector the caller keeps, so a frame's walk allocates nothing.
    void handlesInto(std::vector<Id>& out) const {
        out.clear();
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) out.push_back(Id{i + 1, slots_[i].generation});
    }

    // Visits every live entry; `f` must not add or remove any.
    template <typename F>
    void forEach(F f) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) f(Id{i + 1, slots_[i].generation}, *slots_[i].value);
    }

    size_t size() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 0;
    };
    static uint32_t nextGeneration(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace kal
