// The question lists of random ten and time attack, checked statistically over seeded runs.
//
// Tolerances: a count of hits over R independent runs with probability p is binomial, with
// standard deviation s = sqrt(R p (1 - p)). Every count below may stray 5 s from R p. A correct
// walk fails one such check with probability under 1e-6 (under 1e-4 where the count is as
// small as 51 and its tail is more Poisson than normal), so the few dozen checks here pass
// together for practical purposes, and the seeds are fixed, so a pass repeats; the walks that
// one slip gives (no shuffle, shuffle before append, a uniform pick, keeping the last ten)
// miss by tens of s.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>

#include "modes/random_ten.h"
#include "modes/time_attack.h"

namespace {

// A small fast generator for the many runs; only the statistics of the walks are under test.
class SplitMix : public platform::Random {
  public:
    explicit SplitMix(uint64_t s) : state_(s) {}
    void seed(uint64_t value) override { state_ = value; }
    void seed_from_clock() override {}
    uint32_t below(uint32_t n) override {
        // Multiply-shift: bias at most n / 2^32, far below anything measured here.
        return static_cast<uint32_t>(((next() >> 32) * n) >> 32);
    }

  private:
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

std::vector<int> keys(int first, int count) {
    std::vector<int> k(static_cast<size_t>(count));
    std::iota(k.begin(), k.end(), first);
    return k;
}

// Passes when hits is within 5 binomial standard deviations of runs * p.
::testing::AssertionResult near_binomial(int hits, int runs, double p) {
    double mean = runs * p, sd = std::sqrt(runs * p * (1 - p));
    if (std::abs(hits - mean) <= 5 * sd) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << hits << " hits in " << runs << " runs, expected " << mean << " +- " << 5 * sd;
}

TEST(RandomTenList, TenGuessedGiveAllTenInARandomOrder) {
    const auto guessed = keys(120, 10);
    const int runs = 4000;
    SplitMix random(11);
    std::map<int, int> first;
    for (int r = 0; r < runs; ++r) {
        auto lista = modes::random_ten_list(guessed, random);
        auto sorted = lista;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, guessed);
        ++first[lista.front()];
    }
    // s = sqrt(4000 * 0.1 * 0.9) = 19: every key leads about 400 times.
    for (int k : guessed)
        EXPECT_TRUE(near_binomial(first[k], runs, 0.1)) << "key " << k;
}

TEST(RandomTenList, ElevenGuessedLeaveEachOutOnceInEleven) {
    const auto guessed = keys(10, 11);
    const int runs = 22000;
    SplitMix random(12);
    std::map<int, int> left_out;
    for (int r = 0; r < runs; ++r) {
        auto lista = modes::random_ten_list(guessed, random);
        ASSERT_EQ(lista.size(), 10u);
        ASSERT_EQ(std::set<int>(lista.begin(), lista.end()).size(), 10u) << "a key twice";
        for (int k : guessed)
            if (std::find(lista.begin(), lista.end(), k) == lista.end()) ++left_out[k];
    }
    // s = sqrt(22000 / 11 * 10 / 11) = 43 around 2000 each.
    for (int k : guessed)
        EXPECT_TRUE(near_binomial(left_out[k], runs, 1.0 / 11)) << "key " << k;
}

TEST(RandomTenList, EightyGuessedLeanTowardsTheKeysMetLast) {
    // Eighty keys spread over the catalogue, met in ascending order as the walk meets them.
    std::vector<int> guessed;
    for (int i = 0; i < 80; ++i)
        guessed.push_back(10 + 4 * i);
    const int runs = 40000;
    SplitMix random(13);
    std::vector<int> asked(340);
    double top_sum = 0, top_squares = 0;
    for (int r = 0; r < runs; ++r) {
        auto lista = modes::random_ten_list(guessed, random);
        ASSERT_EQ(lista.size(), 10u);
        int top = 0;
        for (int k : lista) {
            ++asked[static_cast<size_t>(k)];
            if (k >= guessed[60]) ++top;
        }
        top_sum += top;
        top_squares += top * top;
    }
    // The j-th key met is kept with (10/11)^(N-10) for j <= 10, else (10/11)^(N-j+1).
    auto p = [](int j) { return std::pow(10.0 / 11, j <= 10 ? 70 : 80 - j + 1); };
    // Last key: p = 0.909, s = 57 around 36364.
    EXPECT_NEAR(p(80), 0.909, 0.001);
    auto asked_of = [&](int j) {
        return asked[static_cast<size_t>(guessed[static_cast<size_t>(j - 1)])];
    };
    EXPECT_TRUE(near_binomial(asked_of(80), runs, p(80)));
    // Each of the first ten: p = 0.0013, s = 7.1 around 51.
    EXPECT_NEAR(p(1), 0.0013, 0.00005);
    int first_ten = 0;
    for (int j = 1; j <= 10; ++j) {
        EXPECT_TRUE(near_binomial(asked_of(j), runs, p(j))) << "key met " << j;
        first_ten += asked_of(j);
    }
    // Together, about one run in 80 asks one of them: 506 +- 5 * 22, a quarter either way.
    EXPECT_TRUE(near_binomial(first_ten, runs, 10 * p(1)));
    // A few in between, where the lean is steepest.
    for (int j : {40, 60, 70, 75})
        EXPECT_TRUE(near_binomial(asked_of(j), runs, p(j))) << "key met " << j;
    // About 8.5 of the ten come from the twenty highest keys: the mean of that count over the
    // runs, within 5 standard errors taken from the runs' own spread (about 0.03).
    double mean = top_sum / runs;
    double spread = std::sqrt(top_squares / runs - mean * mean);
    double expected = 0;
    for (int j = 61; j <= 80; ++j)
        expected += p(j);
    EXPECT_NEAR(expected, 8.51, 0.01);
    EXPECT_NEAR(mean, expected, 5 * spread / std::sqrt(runs));
}

TEST(TimeAttackList, EveryGuessedKeyOnceInAUniformOrder) {
    const auto guessed = keys(200, 20);
    const int runs = 20000;
    SplitMix random(14);
    std::map<int, int> first, last;
    for (int r = 0; r < runs; ++r) {
        auto lista = modes::time_attack_list(guessed, random);
        auto sorted = lista;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, guessed);
        ++first[lista.front()];
        ++last[lista.back()];
    }
    // s = sqrt(20000 * 0.05 * 0.95) = 31 around 1000 for each key at either end.
    for (int k : guessed) {
        EXPECT_TRUE(near_binomial(first[k], runs, 0.05)) << "first " << k;
        EXPECT_TRUE(near_binomial(last[k], runs, 0.05)) << "last " << k;
    }
}

TEST(QuestionLists, FewGuessedGiveShortLists) {
    SplitMix random(15);
    EXPECT_TRUE(modes::random_ten_list({}, random).empty());
    EXPECT_TRUE(modes::time_attack_list({}, random).empty());
    auto nine = modes::random_ten_list(keys(10, 9), random);
    std::sort(nine.begin(), nine.end());
    EXPECT_EQ(nine, keys(10, 9));
}

}  // namespace
