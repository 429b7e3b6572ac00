#pragma once
// A small, fast and fully repeatable stream of random numbers (SplitMix64),
// the same on every CPU, for tests that sample many arguments.

#include <cstdint>

namespace tockel::testing_random {

struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  bool Coin() { return (Next() & 1) != 0; }
  int Range(int lo, int hi) {  // inclusive
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
};

}  // namespace tockel::testing_random
