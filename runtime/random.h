#pragma once
// Uniform integers from a seed, the same on every machine.
#include <cstdint>

namespace rt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();
    // From min (inclusive) to max (exclusive); min when the range is empty.
    int range(int min, int max);

private:
    uint64_t state_[2]{};
};

}  // namespace rt
