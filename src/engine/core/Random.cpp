/*
 * Generates repeatable pseudo-random numbers: Seed spreads 64 bits over four state words, and
 * NextUInt steps them.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t a = SplitMix(seed), b = SplitMix(seed);
  _s[0] = uint32_t(a);
  _s[1] = uint32_t(a >> 32);
  _s[2] = uint32_t(b);
  _s[3] = uint32_t(b >> 32);
  // An all-zero state would produce zeros forever.
  if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

uint32_t Random::NextUInt() {
  uint32_t result = Rotl(_s[1] * 5, 7) * 9;
  uint32_t t = _s[1] << 9;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, because the difference of two ints can overflow an int.
  uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
  // Scales by multiplying and shifting: for Range(0, 6), a draw of 0x80000000 gives 3.
  return int(int64_t(minInclusive) + int64_t((uint64_t(NextUInt()) * span) >> 32));
}

}  // namespace engine
