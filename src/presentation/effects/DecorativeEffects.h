#pragma once
// Endless small motions that templates attach to widgets. Each runs for as long as its component lives; times are
// seconds, angles degrees.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace presentation {

// Graphics that glint and sway: alpha dips with |sin 2t|, rotation swings by each graphic's angle with sin t.
class TwinklesEffect final : public engine::Component {
 public:
  std::vector<engine::Weak<engine::Graphic>> graphics;
  std::vector<float> angles;  // one per graphic: the sway amplitude

 protected:
  void Start() override;
  void Update() override;

 private:
  float _startTime = 0;
};

// A clock hand that jumps a quarter turn clockwise every 1.3 s.
class ClockHandAnim final : public engine::Component {
 public:
  void Rotate();

 protected:
  void Start() override { Rotate(); }
};

// A background strip that scrolls left and jumps back to x = 0 once it has run a sprite's width past originX.
class ContinuousBackgroundScroll final : public engine::Component {
 public:
  float speed = 0;  // units per second
  float spriteWidth = 0;
  float originX = 0;
  engine::Weak<engine::RectTransform> rectTransform;  // empty: its own

 protected:
  void Update() override;
};

// A breathing scale between 1 and endValue, 0.4 s each way, without end.
class PulseAnimation final : public engine::Component {
 public:
  float endValue = 0.7f;
  float delay = 0;
  engine::Curve curve;  // empty: the default ease
  bool unscaledTime = false;

  void StartAnimation();
  // Completes and ends the pulse.
  void StopAnimation();
  engine::Tween Running() const { return _tween; }

 protected:
  void Start() override { StartAnimation(); }
  void OnDestroy() override { StopAnimation(); }

 private:
  engine::Tween _tween;
};

// Spins about axis at speed degrees a second per unit of axis, in its own space.
class Rotator final : public engine::Component {
 public:
  engine::Vec3 axis{0, 0, 1};
  float speed = 0;

 protected:
  void Update() override;
};

}  // namespace presentation
