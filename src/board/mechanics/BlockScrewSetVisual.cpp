/*
 * Shows one coloured screw set and plays its removal: a turn, then a shrink with a further turn,
 * after which the object is hidden. SetUp kills a running animation and restores the rotation and
 * scale it changes, but leaves visibility to SetVisibility.
 */
#include "board/mechanics/BlockScrewSetVisual.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTransform.h"

namespace board {

using namespace engine;

void BlockScrewSetVisual::SetUp(int screwSetId, Color mainColor, Color shadowColor) {
  _animation.Kill();
  _screwSetId = screwSetId;
  transform().SetLocalEulerAngles(Vec3(0));
  transform().SetLocalScale(Vec3(1));
  if (auto* front = frontLayer.Get()) front->SetColor(mainColor);
  if (auto* back = backLayer.Get()) back->SetColor(shadowColor);
  _isScrewed = false;
}

void BlockScrewSetVisual::SetVisibility(bool isVisible) {
  _isShowingVisual = isVisible;
  gameObject().SetActive(isVisible);
}

void BlockScrewSetVisual::PlayDisappearAnimation(std::function<void()> onCompleted, CancellationToken token) {
  // Cleared at the start, so the flag already reads false while the set is still seen turning.
  _isShowingVisual = false;
  Transform& tr = transform();
  Weak<BlockScrewSetVisual> self(this);
  Sequence sequence = TweenSequence();
  sequence.Append(TweenRotate(tr, Vec3(0, 0, rotationAngle), rotationDuration).SetEase(rotationCurve));
  sequence.Append(TweenScale(tr, finalScale, scaleDuration).SetEase(scaleCurve));
  // Runs beside the shrink and carries the turn on: with a rotationAngle of 90, the first turn
  // ends at 90 and this one at 180.
  sequence.Join(TweenRotate(tr, Vec3(0, 0, 2 * rotationAngle), scaleDuration));
  sequence.OnComplete([self, onCompleted = std::move(onCompleted)] {
    if (auto* set = self.Get()) set->SetVisibility(false);
    if (onCompleted) onCompleted();
  });
  sequence.SetTarget(gameObject());
  if (token.CanBeCancelled()) sequence.SetToken(std::move(token));
  _animation = sequence;
}

}  // namespace board
