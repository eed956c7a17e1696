#pragma once
// The standard easing curves. Every ease maps 0 to 0 and 1 to 1 exactly, so a tween lands on its end value.
#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease a tween gets when none is set.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress for t in 0..1 (t outside is clamped). Back and elastic overshoot 0..1 on the way.
float Evaluate(Ease ease, float t);

// Parses a name such as "OutQuad" or "outquad"; false when unknown.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
