#pragma once
// Lifts a UI element above the banner while the banner shows, so the banner at the bottom of the screen never
// covers it. An element stretched vertically moves its bottom edge; any other moves its anchored position. It
// acts only when the banner starts or stops showing, and leaves the element alone in between.
//
// Sizes are in canvas units, which stand for the pixels of a phone whose screen is as wide as the design canvas
// (1080) at CanvasDpi.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace monetisation {

class SafeBanner final : public engine::Component {
 public:
  static constexpr float CanvasDpi = 420;
  static constexpr float CanvasWidth = 1080;
  // Room kept above the banner's own height.
  static constexpr float BannerMargin = 60;
  // The banner's height, in density-independent points, when the mediation service cannot say.
  static constexpr float StandardBannerDp = 50;

  // The banner's height plus the margin: the adaptive banner height for the screen's width, from the mediation
  // service when one is registered.
  static float GetBannerHeight();
  static float Px2Dp(float px) { return 160 / CanvasDpi * px; }
  static float Dp2Px(float dp) { return CanvasDpi / 160 * dp; }

  // How far the element is lifted now (0 while no banner shows).
  float Lift() const { return _lift; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Weak<engine::RectTransform> _rt;
  bool _lastBannerActive = false;
  engine::Vec2 _startOffsetMin{0};
  engine::Vec3 _startAnchoredPosition{0};
  float _lift = 0;
};

}  // namespace monetisation
