#pragma once
// A tool a box carries for another box (a key for its lock, a screwdriver for its screw set). When its box clears,
// the tool rises, flies down onto its target and turns there; when a booster takes it instead, it shrinks away.
// Either way it goes back to its pool at the end, and every animation ends with the level it was spawned for.
#include <functional>
#include <string_view>

#include "board/entity/Entity.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"

namespace board {

// The tool's motion, set on its template. Distances in world units along -z (towards the camera), seconds, degrees.
struct ToolFlightSettings {
  float aboveTargetDistance = 2;  // how far above its end point the tool rises first
  float targetOffset = 0.5f;      // how far above the target it ends
  float moveUpDuration = 0.35f;
  float moveUpRotationAngle = 360;  // x angle reached while rising
  float moveDownDuration = 0.25f;
  float turnDuration = 0.3f;
  float turnAngle = 90;  // each turn in the target, about the world z axis
  engine::Curve moveUpCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Curve moveDownCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Curve turnCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  float disappearScaleDuration = 0.3f;
  engine::Curve disappearScaleCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
};

class BlockToolVisualObject : public DisposableEntity {
 public:
  ToolFlightSettings flight;

  // Set up for one level: scale 1, and the token of the level whose end stops every animation of this tool.
  void Init(engine::CancellationToken levelToken);

  // Unparents the tool (keeping its world pose) and flies it onto targetPosition (world). onArrived runs when the
  // whole flight has played, just before the tool goes back to its pool; if the level ends first, it does not run
  // and the tool goes back at once.
  void PlayFlight(engine::Vec3 targetPosition, std::function<void()> onArrived);
  // Unparents the tool and shrinks it to nothing, then back to its pool.
  void PlayDisappearAnimation();
  // The sound and the one-shot effect of the tool reaching its target.
  void SpawnClearedEffect(engine::Vec3 position);

  void Dispose() override;
  void Destroy() override { Dispose(); }
  // True while a flight or a disappearance runs.
  bool IsAnimating() const { return _animation.IsActive(); }

 protected:
  // What differs between the tools.
  struct Kind {
    engine::Vec3 targetShift;  // added to the target before the offset along -z
    int turns;                 // turns in the target, each of turnAngle over turnDuration / turns
    std::string_view sound;
    std::string_view effect;
  };
  virtual Kind Describe() const = 0;

 private:
  void Detach();
  engine::CancellationToken _levelToken;
  engine::Tween _animation;
};

}  // namespace board
