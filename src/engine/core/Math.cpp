/*
 * Converts between Euler angles in degrees and quaternions, both ways using the order Y * X * Z.
 */
#include "engine/core/Math.h"

namespace engine {

Quat EulerDegrees(Vec3 degrees) {
  Vec3 r = degrees * Deg2Rad;
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 ToEulerDegrees(Quat q) {
  // Inverse of EulerDegrees (Y * X * Z).
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine just past 1 near 90 degrees, and asin would then return NaN.
  sinX = sinX > 1.0f ? 1.0f : (sinX < -1.0f ? -1.0f : sinX);
  float x = std::asin(sinX);
  float y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  float z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  return Vec3(x, y, z) * Rad2Deg;
}

}  // namespace engine
