#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Random.h"

using engine::Random;

// Pinned outputs: quizzes shuffle from a seed, so a change of generator would silently
// reorder every quiz for every reader.
TEST(RandomTest, SeedsGivePinnedSequences) {
    struct Case {
        int32_t seed;
        uint32_t first[4];
    } cases[] = {
        {0, {0x90644221u, 0x4618e85fu, 0x8f5bd9cdu, 0xaf2c0306u}},
        {1, {0x5249c5dcu, 0x01959430u, 0xe7976769u, 0x57d21847u}},
        {-1, {0x99321718u, 0x0841c56bu, 0x83dda56du, 0x7ab7820fu}},
    };
    for (const Case& c : cases) {
        Random r(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(r.NextU32(), expected) << "seed " << c.seed;
    }
}

TEST(RandomTest, BoundedDrawsArePinned) {
    Random r(3);
    std::vector<int32_t> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(r.Next(10));
    EXPECT_EQ(draws, (std::vector<int32_t>{6, 2, 6, 5, 1, 4, 3, 3, 3, 4}));
    Random large(3);
    std::vector<int32_t> big;
    for (int i = 0; i < 4; ++i) big.push_back(large.Next(3 << 29));
    EXPECT_EQ(big, (std::vector<int32_t>{1098616423, 355151939, 1075037476, 851110940}));
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOther) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, NextStaysInRange) {
    Random r(7);
    for (int32_t bound = 1; bound <= 1000; ++bound) {
        for (int i = 0; i < 50; ++i) {
            int32_t v = r.Next(bound);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, bound);
        }
    }
    for (int32_t bound : {0, -1, INT32_MIN}) EXPECT_EQ(r.Next(bound), 0);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.Next(INT32_MAX);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, INT32_MAX);
    }
}

namespace {

double ChiSquare(const std::vector<int>& counts, double expected) {
    double chi = 0;
    for (int n : counts) chi += (n - expected) * (n - expected) / expected;
    return chi;
}

}  // namespace

TEST(RandomTest, NextIsRoughlyUniform) {
    Random r(12345);
    for (int32_t bound : {2, 7, 10, 52}) {
        const int draws = 2000 * bound;
        std::vector<int> counts(bound, 0);
        for (int i = 0; i < draws; ++i) ++counts[r.Next(bound)];
        // Far above the 99.9% point for bound - 1 degrees of freedom; the seed is fixed.
        EXPECT_LT(ChiSquare(counts, 2000.0), 3.0 * bound + 30) << "bound " << bound;
    }
}

// With bound 3 * 2^29, 2^32 is not a multiple of the bound; a plain modulo would give the
// lower two thirds 3/8 each and the top third 2/8.
TEST(RandomTest, LargeBoundIsUnbiased) {
    Random r(99);
    const int32_t bound = 3 << 29;
    const int draws = 60000;
    std::vector<int> thirds(3, 0);
    for (int i = 0; i < draws; ++i) ++thirds[r.Next(bound) / (1 << 29)];
    EXPECT_LT(ChiSquare(thirds, draws / 3.0), 20.0);
}
