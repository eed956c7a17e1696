#pragma once
// A small ring that shows where every press lands, from a pool that grows in batches. The controller sits on an
// overlay canvas over everything; content gives it the look of one effect.
#include <deque>
#include <functional>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace ui {

class TouchEffect final : public engine::Component {
 public:
  float _displayTime = 1;  // unscaled seconds it shows
  void Init(std::function<void(TouchEffect&)> onEnd) { _onEnd = std::move(onEnd); }
  // Shows it (and starts its countdown) or hides it.
  void SetVisibility(bool visible);

 private:
  std::function<void(TouchEffect&)> _onEnd;
  uint64_t _call = 0;
};

class TouchEffectController final : public core::SceneSingleton<TouchEffectController> {
 public:
  int _initialSpawnCount = 5;
  // Builds one effect's look under parent (set by content before the controller is created).
  std::function<engine::GameObject&(engine::GameObject& parent)> effectTemplate;

  // Shows an idle effect at a screen point (pixels from the top left), making a batch first when none is idle.
  void DisplayTouchEffect(engine::Vec2 screenPosition);
  void ReturnToPool(TouchEffect& effect);
  void CleanPool();
  size_t IdleCount() const { return _touchEffectsQueue.size(); }
  size_t MadeCount() const { return _made; }

 protected:
  void OnCreate() override;

 private:
  void SpawnBatch();
  std::deque<engine::Weak<TouchEffect>> _touchEffectsQueue;
  size_t _made = 0;
  engine::Subscription _pointer;
};

}  // namespace ui
