/*
 * Draws the fade as a share of the part's full scale, using one tween that SetUp or a new fade
 * replaces.
 */
#include "board/mechanics/BlockBombVisual.h"

#include "engine/scene/GameObject.h"

namespace board {

using namespace engine;

void BlockBombVisual::Apply(float amount) {
  _disappear = amount;
  transform().SetLocalScale(_wholeScale * amount);
}

void BlockBombVisual::SetUp() {
  _animation.Kill();
  // Read only once: after a fade the transform's scale is 0, and taking that as the whole scale
  // would keep the part invisible for good.
  if (!_hasWholeScale) {
    _wholeScale = transform().LocalScale();
    _hasWholeScale = true;
  }
  Apply(1);
}

void BlockBombVisual::PlayDisappearAnimation(std::function<void()> onCompleted) {
  if (!_hasWholeScale) SetUp();
  _animation.Kill();
  Weak<BlockBombVisual> self(this);
  // Starts from the current amount, so a call made midway carries on from there without a jump.
  _animation = TweenFloat(_disappear, 0, DisappearTime,
                          [self](float value) {
                            if (auto* visual = self.Get()) visual->Apply(value);
                          })
                   .SetEase(Ease::OutCirc)
                   .SetTarget(gameObject())
                   .OnComplete([onCompleted = std::move(onCompleted)] {
                     if (onCompleted) onCompleted();
                   });
}

}  // namespace board
