#pragma once
// Background art of a fixed aspect, fitted to the screen once when it starts: scaled evenly to cover the screen's
// share of the design canvas with a little to spare, and lowered on tablets, whose extra width would otherwise
// show the art's top edge. The art is never stretched, so its circles stay round at every aspect.
#include <cstdint>

#include "data/definitions/Definitions.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace ui {

// The fit of art of artSize (units) to a screen of screen pixels: the fitted area is the reference stretched to
// the screen's aspect (the stretched side rounded down), and the art is scaled by the larger of its two ratios to
// that area, plus 0.1, so it covers it whole.
struct BackgroundFit {
  engine::Vec2 fitted;  // the area covered, in units
  float scale;
  engine::Vec2 size;  // the art's size once scaled
};
BackgroundFit FitBackground(engine::Vec2 screen, engine::Vec2 artSize, engine::Vec2 reference = {1080, 1920});
// How far a background sits below the centre on a screen of this class (-400 Tablet2, -100 Tablet1, -50
// TabletPhone, else 0).
float BackgroundOffsetY(data::DeviceSizeType device);

class BackgroundScaleByScreen final : public engine::Component {
 public:
  engine::Weak<engine::RectTransform> _rectTransform;  // empty: this object's own
  uint32_t _imageWidth = 1080, _imageHeight = 1920;    // the art's size
  float _referencedResolutionWidth = 1080, _referencedResolutionHeight = 1920;

  // Sizes and places the rectangle for the current screen: size scale x art, position (0, offset of the device).
  void Fit();

 protected:
  void Start() override { Fit(); }
};

}  // namespace ui
