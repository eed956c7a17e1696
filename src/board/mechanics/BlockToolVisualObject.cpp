/*
 * Carries a box's tool through its last motion and back to its pool. A flight and a disappearance
 * both unparent the tool, store one tween in `_animation` and let that tween's kill handler do the
 * return, so Dispose only has to kill a running tween. Init must come first, because it supplies
 * the level token both animations are bound to. A subclass supplies its turns, sound and effect
 * through Describe.
 */
#include "board/mechanics/BlockToolVisualObject.h"

#include "board/mechanics/BlockScrewdriverVisualObject.h"
#include "board/mechanics/MechanicColors.h"
#include "board/mechanics/MechanicFeedback.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenTransform.h"

namespace board {

using namespace engine;

void BlockToolVisualObject::Init(CancellationToken levelToken) {
  _animation.Kill();
  _levelToken = std::move(levelToken);
  transform().SetLocalScale(Vec3(1));
}

void BlockToolVisualObject::Detach() { gameObject().SetParent(nullptr, true); }

void BlockToolVisualObject::PlayFlight(Vec3 targetPosition, std::function<void()> onArrived) {
  Detach();
  const Kind kind = Describe();
  // With the default settings, no shift and a target at z 0, end lies at z -0.5 and above at z
  // -2.5.
  const Vec3 end = targetPosition + kind.targetShift + Vec3(0, 0, -flight.targetOffset);
  const Vec3 above = end + Vec3(0, 0, -flight.aboveTargetDistance);
  Transform& tr = transform();
  Weak<BlockToolVisualObject> self(this);

  Sequence sequence = TweenSequence();
  sequence.Append(TweenMove(tr, above, flight.moveUpDuration).SetEase(flight.moveUpCurve));
  sequence.Join(TweenRotate(tr, Vec3(flight.moveUpRotationAngle, 0, 0), flight.moveUpDuration, Space::World)
                    .SetEase(flight.moveUpCurve));
  sequence.Append(TweenMove(tr, end, flight.moveDownDuration).SetEase(flight.moveDownCurve));
  // Runs between the descent and the first turn, so sound and effect mark the contact, while
  // onArrived waits for the turns.
  sequence.AppendCallback([self, end] {
    if (auto* tool = self.Get()) tool->SpawnClearedEffect(end);
  });
  // At least one turn, since the count divides the duration below. A count of 2 gives two relative
  // turns of 90 degrees in 0.15 s each, half a revolution in all.
  const int turns = kind.turns > 0 ? kind.turns : 1;
  for (int i = 0; i < turns; ++i)
    sequence.Append(TweenRotate(tr, Vec3(0, 0, -flight.turnAngle), flight.turnDuration / float(turns), Space::World)
                        .SetRelative()
                        .SetEase(flight.turnCurve));
  sequence.SetEase(flight.moveUpCurve);
  sequence.OnComplete([onArrived = std::move(onArrived)] {
    if (onArrived) onArrived();
  });
  // Completed or cut short by the level's end, the tool goes home.
  sequence.OnKill([self] {
    if (auto* tool = self.Get()) core::PoolManager::Instance().Return(tool->gameObject());
  });
  sequence.SetTarget(gameObject()).SetToken(_levelToken);
  _animation = sequence;
}

void BlockToolVisualObject::PlayDisappearAnimation() {
  Detach();
  Weak<BlockToolVisualObject> self(this);
  _animation = TweenScale(transform(), Vec3(0), flight.disappearScaleDuration)
                   .SetEase(flight.disappearScaleCurve)
                   .SetToken(_levelToken)
                   .OnKill([self] {
                     if (auto* tool = self.Get()) core::PoolManager::Instance().Return(tool->gameObject());
                   });
}

void BlockToolVisualObject::SpawnClearedEffect(Vec3 position) {
  const Kind kind = Describe();
  PlayMechanicSound(kind.sound);
  SpawnEffect(kind.effect, position);
}

void BlockToolVisualObject::Dispose() {
  // Killing the animation returns the tool through its kill handler; without one, return it here.
  if (_animation.IsActive()) {
    _animation.Kill();
    // Falling through would return the tool to the pool twice.
    return;
  }
  core::PoolManager::Instance().Return(gameObject());
}

void BlockScrewdriverVisualObject::Init(int screwdriverId, CancellationToken levelToken) {
  BlockToolVisualObject::Init(std::move(levelToken));
  _screwSetVisualId = screwdriverId;
  // ScrewColors sets both on each of its paths, so they need no initial value.
  Color main, shadow;
  ScrewColors(screwdriverId, main, shadow);
  if (auto* handle = handleRenderer.Get()) handle->SetColor(main);
  if (auto* trim = trimRenderer.Get()) trim->SetColor(shadow);
}

}  // namespace board
