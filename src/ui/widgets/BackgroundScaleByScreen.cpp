/*
 * Sizes a background so that it covers the canvas with a margin, and shifts it vertically by
 * device type. Fit gathers the inputs, while the two free functions only calculate.
 */
#include "ui/widgets/BackgroundScaleByScreen.h"

#include <algorithm>
#include <cmath>

#include "data/records/DataManager.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace ui {

BackgroundFit FitBackground(engine::Vec2 screen, engine::Vec2 art, engine::Vec2 reference) {
  engine::Vec2 fitted = reference;
  if (screen.x > 0 && screen.y > 0) {
    // A screen wider than the reference keeps its height and widens: 1536 x 2048 against 1080 x
    // 1920 gives 0.75 * 1920 = 1440, so 1440 x 1920.
    if (screen.x / screen.y > reference.x / reference.y)
      fitted = {std::floor(screen.x / screen.y * reference.y), reference.y};
    else
      fitted = {reference.x, std::floor(screen.y / screen.x * reference.x)};
  }
  // Art with no size has nothing to scale; it keeps scale 1 rather than turning infinite.
  float scale = art.x > 0 && art.y > 0 ? std::max(fitted.y / art.y + 0.1f, fitted.x / art.x + 0.1f) : 1;
  // The larger scale covers both sides: 1000 x 2000 art on 1440 x 1920 needs 1.54 across and 1.06
  // down, so it becomes about 1540 x 3080.
  return {fitted, scale, art * scale};
}

float BackgroundOffsetY(data::DeviceSizeType device) {
  switch (device) {
    case data::DeviceSizeType::Tablet2:
      return -400;
    case data::DeviceSizeType::Tablet1:
      return -100;
    case data::DeviceSizeType::TabletPhone:
      return -50;
    default:
      return 0;
  }
}

void BackgroundScaleByScreen::Fit() {
  engine::RectTransform* rect = _rectTransform.Get();
  if (!rect) rect = Get<engine::RectTransform>();
  if (!rect) return;
  // Stays zero when no screen size is found; FitBackground then falls back to the reference
  // resolution.
  engine::Vec2 screen{0};
  if (engine::Canvas* canvas = rect->RootCanvas())
    screen = canvas->ScreenSize();
  else if (auto* system = engine::Runtime::Current().FindSystem<engine::UiSystem>())
    screen = system->ScreenSize();
  BackgroundFit fit = FitBackground(screen, {float(_imageWidth), float(_imageHeight)},
                                    {_referencedResolutionWidth, _referencedResolutionHeight});
  auto* data = engine::Runtime::Current().FindSystem<data::DataManager>();
  float offset = data ? BackgroundOffsetY(data::DataManager::Transitioned().DeviceSizeType()) : 0;
  rect->sizeDelta = fit.size;
  rect->anchoredPosition = {0, offset};
}

}  // namespace ui
