#pragma once
// The coin fly effect: a handful of coin icons spreads out from the effect's centre and flies along curves to a
// counter. Callers set the data, then play; they animate their own counters. Units are the canvas's, times seconds
// of game time.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace presentation {

class CurrencyCollectEffect final : public engine::Component {
 public:
  static constexpr std::string_view ID = "CurrencyCollectEffect";  // the prefix of the play's tween id

  // The icon pool, children of the effect centred on it; its size is the most icons one play shows.
  std::vector<engine::Weak<engine::Image>> currencyImages;
  float moveDurationPerCurrency = 0.6f;  // each icon's flight
  float explosionRadius = 10;            // how far the icons spread
  float explosionDuration = 0.4f;        // each icon's spreading

  // Stores the counter to fly to and the amounts before and after; nothing else.
  void SetData(engine::RectTransform* target, int64_t curValue, int64_t targetValue);
  // Stops a play still running where it is and starts again from the centre: one icon per unit of gain, at most
  // the pool's size; a gain of 0 or a loss shows nothing.
  void Play();
  int MaxCurrencyCount() const { return int(currencyImages.size()); }
  // The start amount plus one step for every icon that has landed.
  int64_t CurrentValue() const { return _curValue; }
  // The running play (inactive when none).
  engine::Sequence Running() const { return _sequence; }

 private:
  engine::Vec2 TargetInOwnSpace() const;
  engine::Weak<engine::RectTransform> _target;
  int64_t _curValue = 0;
  int64_t _targetValue = 0;
  engine::Sequence _sequence;
};

}  // namespace presentation
