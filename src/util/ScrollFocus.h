#pragma once
// Scrolls a scroll view so that a point or an item of its content sits in the middle of the viewport: the pass
// modal brings its current reward row into view with it, and builds its rows as they come near the viewport. An axis
// that does not scroll, or whose content fits in the viewport, keeps its normalized position.
#include "engine/async/Task.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace util {

// focusPoint in content units from the content's lower left corner.
engine::Vec2 CalculateFocusedScrollPosition(engine::ScrollRect& scrollView, engine::Vec2 focusPoint);
// item lies inside the scroll view's content (which must be set); the current position when it cannot be mapped.
engine::Vec2 CalculateFocusedScrollPosition(engine::ScrollRect& scrollView, const engine::RectTransform& item);
// Whether item, inside the scroll view's content, lies within margin units of the viewport along each axis that
// scrolls; true for an item that is not inside the viewport at all.
bool IsNearView(engine::ScrollRect& scrollView, const engine::RectTransform& item, float margin);
// Jump there at once.
void FocusAtPoint(engine::ScrollRect& scrollView, engine::Vec2 focusPoint);
void FocusOnItem(engine::ScrollRect& scrollView, const engine::RectTransform& item);
// Move there over 1 / speed seconds of unscaled time, easing out; a newer move or a drag ends this one.
engine::Task<> FocusOnItemAnimated(engine::ScrollRect& scrollView, const engine::RectTransform& item, float speed);

}  // namespace util
