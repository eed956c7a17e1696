#include "util/ScrollFocus.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace util {

using engine::Vec2;

Vec2 CalculateFocusedScrollPosition(engine::ScrollRect& scrollView, Vec2 focusPoint) {
  scrollView.SyncGeometry();
  return scrollView.FocusedNormalizedPosition(focusPoint);
}

Vec2 CalculateFocusedScrollPosition(engine::ScrollRect& scrollView, const engine::RectTransform& item) {
  scrollView.SyncGeometry();
  engine::RectTransform* content = scrollView.content.Get();
  Vec2 inContent;
  if (!content || !content->ToCanvas().InverseApply(item.ToCanvas().Apply(item.LocalRect().Center()), inContent))
    return scrollView.NormalizedPosition();
  return scrollView.FocusedNormalizedPosition(inContent - content->LocalRect().Min());
}

void FocusAtPoint(engine::ScrollRect& scrollView, Vec2 focusPoint) {
  scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void FocusOnItem(engine::ScrollRect& scrollView, const engine::RectTransform& item) {
  scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

engine::Task<> FocusOnItemAnimated(engine::ScrollRect& scrollView, const engine::RectTransform& item, float speed) {
  return scrollView.TweenNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item),
                                            speed > 0 ? 1 / speed : 0);
}

}  // namespace util
