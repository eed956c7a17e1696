#pragma once
// The renderer components of a gate and of a box: what their entities call to colour them, ice them and play
// their effects.
#include <vector>

#include "board/render/ColorSetters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace board {

// The gate's colour when it has no front cup: a muted slate that reads as "empty" on the board.
inline constexpr engine::Vec4 GateDefaultColor{0.55f, 0.6f, 0.72f, 1};

class GridGateRendererVisual : public engine::Component {
 public:
  engine::Weak<SetCupColor> cupColor;

  // Not iced, in the given colour (the empty one by default).
  void SetDefaultVisual(engine::Vec4 color = GateDefaultColor);
  // Marks the gate iced; its colour stays.
  void SetIceVisual() { _hasIceMaterial = true; }
  void UpdateColor(engine::Vec4 color);
  void UpdateStar(bool) {}
  bool HasIceMaterial() const { return _hasIceMaterial; }
  engine::Vec4 CurrentColor() const;

 protected:
  void OnEnable() override { _hasIceMaterial = false; }

 private:
  bool _hasIceMaterial = false;
};

class BlockRendererVisual : public engine::Component {
 public:
  engine::Weak<SetBoxColor> boxColor;
  std::vector<engine::Weak<SetBoxColor>> segments;
  engine::Weak<engine::GameObject> iceGo;
  engine::Weak<engine::ParticleSystem> clearVfx;
  engine::Weak<engine::ParticleSystem> hitVfx;

  // Finds the colour setter when not set, and hides the clear effect. Effects a template lacks are taken from the
  // pool under "vfx_clear" and "vfx_box_hit" when those templates exist.
  engine::Task<> Initialize(engine::CancellationToken token);
  SetBoxColor* BoxColor() const { return boxColor.Get(); }
  void UpdateColor(engine::Vec4 color);
  // Does nothing for an index outside the segments.
  void UpdateColorSegment(int segmentId, engine::Vec4 color);
  void SetWarn(bool warn, bool isSegment);
  void SetIceEnable(bool active);
  void PlayClearVfx();
  void TurnOffClearVfx();
  // Waits 0.75 s of game time, then plays the clear effect.
  engine::Task<> OnBoxClear(engine::CancellationToken token);
  void PlayHit(engine::Vec3 position);
  SetBoxColor* GetBoxSegment(int segmentIndex) const;
  void SetFlyOut(bool) {}
  void UpdateStar(bool) {}
  void UpdateHighlightBooster(bool) {}
};

}  // namespace board
