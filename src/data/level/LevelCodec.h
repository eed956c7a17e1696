#pragma once
// The reversible transforms that keep a level file from being read at a glance. The integer codec scrambles the
// revealing integers of a level (board size, cells, shapes, colours, positions, rotations), keyed by the level's
// index so that one number looks different in different levels. The vector codec is a floating-point transform
// of 3D vectors that only its own check uses.
#include <cstdint>
#include <string>
#include <vector>

#include "data/definitions/BuildSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace data {

// With k = secretKey * multiplier, in 32-bit arithmetic that wraps:
//   Encode(v, m) = k ^ (v + k - offset)      Decode(e, m) = offset + (e ^ k) - k
// For any fixed multiplier Decode(Encode(v)) is v for every 32-bit v, and different values get different codes.
class IntegerEncryptor {
 public:
  explicit IntegerEncryptor(LevelCodecKeys keys) : _keys(keys) {}

  int32_t Encode(int32_t value, int32_t secretKeyMultiplier) const;
  int32_t Decode(int32_t encodedValue, int32_t secretKeyMultiplier) const;
  const LevelCodecKeys& Keys() const { return _keys; }

 private:
  LevelCodecKeys _keys;
};

// Per axis, multiplying before dividing: Encode(v) = v * key / total, Decode(e) = e * total / key. Rounding makes
// the round trip inexact.
class Vector3Encryptor {
 public:
  explicit Vector3Encryptor(VectorCodecKeys keys) : _keys(keys) {}

  engine::Vec3 Encode(engine::Vec3 value) const;
  engine::Vec3 Decode(engine::Vec3 encodedValue) const;

 private:
  VectorCodecKeys _keys;
};

// The self-checks of the codecs, run by a developer against a build's keys; they return the warnings they would
// log, in order.
//
// For every multiplier 1..maxLevel and value -maxIntegerNumber..maxIntegerNumber, "Encryption is wrong" for each
// value that does not survive the round trip; then "Collision found: Encode(i) = e" for each value whose code under
// maxLevel repeats an earlier one, or "No collisions found." when none does.
std::vector<std::string> CheckIntegerEncryptor(const IntegerEncryptor& codec, int32_t maxLevel,
                                               int32_t maxIntegerNumber);
// `checkTimes` random vectors with components drawn, x then y then z, from -maxFloatNumber..maxFloatNumber: for
// each, the original, encoded and decoded vector, "Can not accept this encryption!" when the decoded one lies
// farther than the threshold from the original, and a line of 41 hyphens.
std::vector<std::string> CheckVector3Encryptor(const Vector3Encryptor& codec, engine::Random& random,
                                               int32_t checkTimes, float maxFloatNumber,
                                               float acceptableDeviationThreshold);

}  // namespace data
