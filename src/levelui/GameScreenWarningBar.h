#pragma once
// The hazard stripe that runs along the HUD while the clock is low: two copies of one stripe picture side by side,
// each as wide as the canvas, scrolling left for ever without a seam.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace levelui {

class GameScreenWarningBar final : public engine::Component {
 public:
  // Set by the template: both are anchored at their parent's left edge, by their own left edge.
  engine::Weak<engine::RectTransform> _warningImage, _sideWarningImage;
  float _scrollingSpeed = 160;  // canvas units a second

  float ScreenWidth() const { return _screenWidth; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float _screenWidth = 0;
};

}  // namespace levelui
