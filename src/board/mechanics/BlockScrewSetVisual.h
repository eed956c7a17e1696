#pragma once
// One screw set holding a screw-locked box, in the colour of the screwdriver that opens it. When its screwdriver has
// arrived it spins once, then shrinks away while spinning again.
#include <functional>

#include "engine/async/Cancellation.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"

namespace engine {
class MeshRenderer;
}

namespace board {

class BlockScrewSetVisual final : public engine::Component {
 public:
  float rotationAngle = 360;  // degrees
  float rotationDuration = 1;
  engine::Curve rotationCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Vec3 finalScale{0};
  float scaleDuration = 1;
  engine::Curve scaleCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  // The two drawn layers: the front takes the main colour, the back the shadow colour.
  engine::Weak<engine::MeshRenderer> frontLayer, backLayer;

  // At the box's set-up: the id of the screwdriver that opens this set, upright, scale 1, its colours, unscrewed.
  void SetUp(int screwSetId, engine::Color mainColor, engine::Color shadowColor);
  void SetVisibility(bool isVisible);
  // Spins and shrinks away, then hides and calls onCompleted. Ends silently (onCompleted not called) with token.
  void PlayDisappearAnimation(std::function<void()> onCompleted, engine::CancellationToken token = {});

  // Showing and not yet disappearing.
  bool IsShowingVisual() const { return _isShowingVisual; }
  // A screwdriver has been sent to this set; stays until the next set-up.
  bool IsScrewed() const { return _isScrewed; }
  void MarkScrewed() { _isScrewed = true; }
  int ScrewSetId() const { return _screwSetId; }

 private:
  engine::Tween _animation;
  int _screwSetId = -1;
  bool _isShowingVisual = false;
  bool _isScrewed = false;
};

}  // namespace board
