#include "engine/Random.h"

namespace engine {

// PCG32 (PCG-XSH-RR, O'Neill 2014): a 64-bit linear congruential state advanced by
// state = state * 6364136223846793005 + inc, with a 32-bit output made by an xorshift of the
// high bits followed by a rotation chosen by the top five bits. The increment (which must be
// odd) and the start state both come from the seed through splitmix64, so neighbouring seeds,
// seed 0 included, give unrelated streams. Only fixed-width integer arithmetic is used, so a
// seed gives the same sequence on every platform and compiler.
//
// Next(bound) uses Lemire's multiply-shift: the high 32 bits of draw * bound are uniform in
// [0, bound) once draws whose low 32 bits fall below 2^32 mod bound are rejected.

namespace {

uint64_t SplitMix64(uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(int32_t seed) {
    uint64_t sm = static_cast<uint32_t>(seed);
    uint64_t initState = SplitMix64(sm);
    uint64_t initSeq = SplitMix64(sm);
    state_ = 0;
    inc_ = (initSeq << 1) | 1u;
    NextU32();
    state_ += initState;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    uint32_t rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int32_t Random::Next(int32_t bound) {
    if (bound <= 0) return 0;
    uint32_t range = static_cast<uint32_t>(bound);
    uint64_t m = static_cast<uint64_t>(NextU32()) * range;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < range) {
        uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(m >> 32);
}

}  // namespace engine
