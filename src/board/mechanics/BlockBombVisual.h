#pragma once
// A part of a box's timed-bomb layer that fades away when the bomb is cleared: its "disappear" amount runs from 1
// (whole) to 0 (gone), drawn as its scale.
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace board {

class BlockBombVisual final : public engine::Component {
 public:
  static constexpr float DisappearTime = 0.75f;  // seconds

  // Whole again.
  void SetUp();
  // Fades to nothing in DisappearTime with an out-circ ease, then calls onCompleted when given.
  void PlayDisappearAnimation(std::function<void()> onCompleted = {});
  float Disappear() const { return _disappear; }

 private:
  void Apply(float amount);
  engine::Tween _animation;
  engine::Vec3 _wholeScale{1};
  bool _hasWholeScale = false;
  float _disappear = 1;
};

}  // namespace board
