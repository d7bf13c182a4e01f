// Seeded pseudo-random generator with its own bounded draw, so a seed gives the same
// sequence on every platform and standard library (std::uniform_int_distribution does not).
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(int32_t seed = 0);
    uint32_t NextU32();
    // Uniform integer in [0, bound); bound <= 0 gives 0. Unbiased (rejection sampling).
    int32_t Next(int32_t bound);

private:
    uint64_t state_;
    uint64_t inc_;
};

}  // namespace engine
