/*
 * Lays two copies of a stripe end to end, each as wide as the canvas, then each frame moves both
 * left by the same step and sends whichever has left the edge round to the other's right. Update
 * does nothing until Start has stored a positive width.
 */
#include "levelui/GameScreenWarningBar.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace levelui {

void GameScreenWarningBar::Start() {
  engine::RectTransform* warning = _warningImage.Get();
  engine::RectTransform* side = _sideWarningImage.Get();
  auto* canvas = gameObject().GetInParent<engine::Canvas>();
  auto* canvasRect = canvas ? canvas->gameObject().Get<engine::RectTransform>() : nullptr;
  if (!warning || !side || !canvasRect) return;
  float scale = canvas->Scale() > 0 ? canvas->Scale() : 1;
  // The screen width is divided by the canvas scale because sizeDelta and anchoredPosition are set
  // in canvas units.
  float width = canvasRect->ScreenRect().width / scale;
  warning->sizeDelta.x = width;
  side->sizeDelta.x = width;
  _screenWidth = width;
  side->anchoredPosition = {warning->anchoredPosition.x + _screenWidth, warning->anchoredPosition.y};
}

void GameScreenWarningBar::Update() {
  engine::RectTransform* warning = _warningImage.Get();
  engine::RectTransform* side = _sideWarningImage.Get();
  if (!warning || !side || _screenWidth <= 0) return;
  float step = _scrollingSpeed * engine::Time().deltaTime;
  warning->anchoredPosition.x -= step;
  side->anchoredPosition.x -= step;
  // Placed from the other picture, not at a fixed x, so the overshoot is kept: at width 1000,
  // -1003 and -3 become 997 and -3, still 1000 apart.
  if (warning->anchoredPosition.x <= -_screenWidth)
    warning->anchoredPosition.x = side->anchoredPosition.x + _screenWidth;
  if (side->anchoredPosition.x <= -_screenWidth) side->anchoredPosition.x = warning->anchoredPosition.x + _screenWidth;
}

}  // namespace levelui
