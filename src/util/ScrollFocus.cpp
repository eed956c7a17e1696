/*
 * Works out the normalized scroll position that brings a point or item into focus, and applies it
 * at once or through a tween. The focus functions share the two position calculations, which sync
 * the scroll view's geometry before measuring. IsNearView stands apart: it changes nothing and
 * tests whether an item lies within a margin of the viewport.
 */
#include "util/ScrollFocus.h"

#include "engine/scene/GameObject.h"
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
  // The item's centre goes up to canvas space and back down into the content's. If that fails, the
  // current position is returned, so focusing asks for no move.
  if (!content || !content->ToCanvas().InverseApply(item.ToCanvas().Apply(item.LocalRect().Center()), inContent))
    return scrollView.NormalizedPosition();
  // Subtracting Min measures from the content's lowest corner: with Min (-200, -500), a centre at
  // (0, -100) becomes (200, 400).
  return scrollView.FocusedNormalizedPosition(inContent - content->LocalRect().Min());
}

bool IsNearView(engine::ScrollRect& scrollView, const engine::RectTransform& item, float margin) {
  engine::RectTransform* viewport =
      scrollView.viewport ? scrollView.viewport.Get() : scrollView.gameObject().Get<engine::RectTransform>();
  if (!viewport) return true;
  // The item's own space to the viewport's, through the content and its scroll; the window's pose above the
  // viewport moves both alike.
  engine::Affine2D toViewport;
  const engine::RectTransform* at = &item;
  // Each parent's transform is multiplied on the left so that it applies after those below it.
  // Reaching null means the item is not under the viewport, and it then counts as near.
  for (; at && at != viewport; at = at->ParentRect()) toViewport = at->ToParent() * toViewport;
  if (!at) return true;
  engine::Rect own = item.LocalRect(), view = viewport->LocalRect();
  // Rotation can make any corner the outermost, so all four are needed for the bounds.
  Vec2 corners[4] = {own.Min(), own.Max(), {own.x, own.y + own.height}, {own.x + own.width, own.y}};
  Vec2 low = toViewport.Apply(corners[0]), high = low;
  for (Vec2 corner : corners) {
    low = glm::min(low, toViewport.Apply(corner));
    high = glm::max(high, toViewport.Apply(corner));
  }
  auto near = [&](int axis) {
    float from = axis == 0 ? view.x : view.y, size = axis == 0 ? view.width : view.height;
    // With a view from 0 to 300 and margin 50, an item from 340 to 380 is near and one from 360 to
    // 400 is not.
    return high[axis] >= from - margin && low[axis] <= from + size + margin;
  };
  // An axis that does not scroll cannot rule the item out.
  return (!scrollView.horizontal || near(0)) && (!scrollView.vertical || near(1));
}

void FocusAtPoint(engine::ScrollRect& scrollView, Vec2 focusPoint) {
  scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void FocusOnItem(engine::ScrollRect& scrollView, const engine::RectTransform& item) {
  scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

// The target is fixed when this is called. A speed of 4 passes 0.25; zero or less passes 0,
// avoiding the division.
engine::Task<> FocusOnItemAnimated(engine::ScrollRect& scrollView, const engine::RectTransform& item, float speed) {
  return scrollView.TweenNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item),
                                            speed > 0 ? 1 / speed : 0);
}

}  // namespace util
