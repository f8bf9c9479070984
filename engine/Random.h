#pragma once
#include <cstdint>
#include <random>

namespace kal {

// The one generator the game draws from. Uniform over an inclusive range, and the
// mapping is our own so a seed gives the same draws on every standard library.
class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    int range(int lo, int hi) {
        if (hi < lo) std::swap(lo, hi);
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        // Rejection sampling keeps the draw exactly uniform.
        uint64_t limit = (gen_.max() / span) * span;
        uint64_t v;
        do v = gen_(); while (v >= limit);
        return static_cast<int>(lo + static_cast<int64_t>(v % span));
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace kal
