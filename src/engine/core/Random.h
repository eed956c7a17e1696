#pragma once
// A seedable pseudo-random source (xoshiro128**). Not for anything secret.
#include <cstdint>
#include <span>
#include <utility>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  uint32_t NextUInt();
  // A float in [0, 1).
  float Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }
  bool Chance(float probability) { return Value() < probability; }

  template <class T>
  void Shuffle(std::span<T> items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[static_cast<size_t>(Range(0, int(i)))]);
  }

 private:
  uint32_t _s[4]{};
};

}  // namespace engine
