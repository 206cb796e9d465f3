/*
 * Draws repeatable pseudo-random integers: reseed fills two words of state, next advances them,
 * and range folds the result into a span.
 */
#include "runtime/random.h"

namespace rt {

void Random::reseed(uint64_t seed) {
    // splitmix64 spreads the seed over the state
    auto mix = [&seed] {
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    // mix turns different inputs into different outputs, so the two words cannot both be zero, a
    // state next would never leave.
    state_[0] = mix();
    state_[1] = mix();
}

uint64_t Random::next() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because max - min can overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

}  // namespace rt
