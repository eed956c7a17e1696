#pragma once
// An axis-aligned box given by its centre and size.
#include "engine/core/Math.h"

namespace util {

struct Bounds {
  engine::Vec3 center{0};
  engine::Vec3 size{0};
  engine::Vec3 Min() const { return center - size * 0.5f; }
  engine::Vec3 Max() const { return center + size * 0.5f; }
  bool operator==(const Bounds&) const = default;
};

}  // namespace util
