#pragma once
// The upright capsule that a walking character occupies, in its object's local space: its radius, its height from
// the bottom of the lower cap to the top of the upper one, and its centre. The game's physics is 2D and moves
// nothing with it; it is the shape that capsule casts and measuring tools read.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class CharacterController final : public Component {
 public:
  float radius = 0.5f;
  float height = 2;
  Vec3 center{0};
};

}  // namespace engine
