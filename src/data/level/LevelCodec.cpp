/*
 * Scrambles integers with a key and a multiplier, scales vectors by axis, and provides a check for
 * each transform that runs values through Encode and then Decode. The integer form is exact
 * because it uses only reversible steps on wrapping 32-bit values. The checks return lines of text
 * instead of a verdict, and a successful run also returns lines.
 */
#include "data/level/LevelCodec.h"

#include <fmt/format.h>

#include <unordered_set>

namespace data {
namespace {

// Two's-complement arithmetic that wraps, done on unsigned values where overflow is defined.
uint32_t Bits(int32_t value) { return uint32_t(value); }
// Keeps the bit pattern, so 0xFFFFFFFF becomes -1.
int32_t Signed(uint32_t bits) { return int32_t(bits); }

std::string VectorText(engine::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

}  // namespace

// With secretKey 5, multiplier 2, offsetValue 3 and value 4, k is 10, the sum is 4 + 10 - 3 = 11,
// and 10 ^ 11 gives 1.
int32_t IntegerEncryptor::Encode(int32_t value, int32_t secretKeyMultiplier) const {
  uint32_t k = Bits(_keys.secretKey) * Bits(secretKeyMultiplier);
  return Signed(k ^ (Bits(value) + k - Bits(_keys.offsetValue)));
}

// Undoes Encode backwards: a second XOR with the same k cancels the first, then the sum is
// reversed. For the example above, 1 ^ 10 = 11 and 3 + 11 - 10 = 4. The multiplier must be the one
// used to encode.
int32_t IntegerEncryptor::Decode(int32_t encodedValue, int32_t secretKeyMultiplier) const {
  uint32_t k = Bits(_keys.secretKey) * Bits(secretKeyMultiplier);
  return Signed(Bits(_keys.offsetValue) + (Bits(encodedValue) ^ k) - k);
}

engine::Vec3 Vector3Encryptor::Encode(engine::Vec3 v) const {
  return {v.x * _keys.keyX / _keys.total, v.y * _keys.keyY / _keys.total, v.z * _keys.keyZ / _keys.total};
}

engine::Vec3 Vector3Encryptor::Decode(engine::Vec3 e) const {
  return {e.x * _keys.total / _keys.keyX, e.y * _keys.total / _keys.keyY, e.z * _keys.total / _keys.keyZ};
}

std::vector<std::string> CheckIntegerEncryptor(const IntegerEncryptor& codec, int32_t maxLevel,
                                               int32_t maxIntegerNumber) {
  std::vector<std::string> warnings;
  for (int32_t m = 1; m <= maxLevel; ++m) {
    // The 64-bit counter can step past the largest int32_t, where a 32-bit one would overflow and
    // never end the loop properly.
    for (int64_t i = -int64_t(maxIntegerNumber); i <= maxIntegerNumber; ++i) {
      if (codec.Decode(codec.Encode(int32_t(i), m), m) != i) warnings.emplace_back("Encryption is wrong");
    }
  }
  std::unordered_set<int32_t> codes;
  bool collided = false;
  for (int64_t i = -int64_t(maxIntegerNumber); i <= maxIntegerNumber; ++i) {
    int32_t e = codec.Encode(int32_t(i), maxLevel);
    if (!codes.insert(e).second) {
      warnings.push_back(fmt::format("Collision found: Encode({}) = {}", i, e));
      collided = true;
    }
  }
  if (!collided) warnings.emplace_back("No collisions found.");
  return warnings;
}

std::vector<std::string> CheckVector3Encryptor(const Vector3Encryptor& codec, engine::Random& random,
                                               int32_t checkTimes, float maxFloatNumber,
                                               float acceptableDeviationThreshold) {
  std::vector<std::string> warnings;
  for (int32_t n = 0; n < checkTimes; ++n) {
    engine::Vec3 original;
    // Separate statements fix the order of the draws, which function arguments would not.
    original.x = random.Range(-maxFloatNumber, maxFloatNumber);
    original.y = random.Range(-maxFloatNumber, maxFloatNumber);
    original.z = random.Range(-maxFloatNumber, maxFloatNumber);
    engine::Vec3 encoded = codec.Encode(original);
    engine::Vec3 decoded = codec.Decode(encoded);
    warnings.push_back("Original Vector: " + VectorText(original));
    warnings.push_back("Encoded Vector: " + VectorText(encoded));
    warnings.push_back("Decoded Vector: " + VectorText(decoded));
    if (glm::length(decoded - original) > acceptableDeviationThreshold) {
      warnings.emplace_back("Can not accept this encryption!");
    }
    warnings.emplace_back(41, '-');
  }
  return warnings;
}

}  // namespace data
