#pragma once
// A scroll view: content larger than its viewport, moved by dragging, the mouse wheel or code. A released drag
// coasts and slows down; content pulled past an edge stretches with resistance and springs back (Elastic),
// stops at the edge (Clamped) or stays (Unrestricted).
//
// Geometry is in the viewport's units with y up: the viewport is a rectangle, the content a size whose lower left
// corner is the content position. With content set (a RectTransform that is a child of the viewport, which is
// this object's own RectTransform unless viewport is set), the geometry is read from the rectangles and moving
// the content moves its anchored position; without, the owner keeps it current with SetViewport and
// SetContentSize. A normalized position is 0..1 per axis, 0 being the left and the bottom end.
//
// Nested scroll views: a view with an outer view (a vertical list on a page of a horizontal pager) hands a drag
// to the outer one when it begins mostly along the outer view's axis; otherwise, ties included, it keeps it.
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// A pointer drag as the UI delivers it: the pointer position and its move since the last event, in the scroll
// view's units.
struct DragInput {
  Vec2 position{0};
  Vec2 delta{0};
};

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  Weak<RectTransform> content;
  Weak<RectTransform> viewport;  // empty: this object's own
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movement = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds to spring back, roughly
  bool inertia = true;
  // The fraction of its speed a coasting view keeps after one second.
  float decelerationRate = 0.135f;
  float wheelSensitivity = 40;  // units per wheel step
  // Below this speed (units per second) coasting stops.
  float stopSpeed = 1;

  void SetViewport(Rect viewport);
  void SetContentSize(Vec2 size);
  Rect Viewport() const { return _viewport; }
  Vec2 ContentSize() const { return _contentSize; }
  // The content's lower left corner. Setting it stops any coasting; no bounds are applied.
  Vec2 ContentPosition() const { return _position; }
  void SetContentPosition(Vec2 position);
  Vec2 Velocity() const { return _velocity; }
  void SetVelocity(Vec2 velocity) { _velocity = velocity; }
  bool IsDragging() const { return _dragging; }

  // The allowed range of the content position: min is the far end (right, top), max the near end.
  Vec2 MinPosition() const;
  Vec2 MaxPosition() const;

  Vec2 NormalizedPosition() const;
  // Jumps; an axis that does not scroll keeps its place.
  void SetNormalizedPosition(Vec2 normalized);
  // Moves there in seconds of unscaled time, easing out; ends early when the view is destroyed or dragged.
  Task<> TweenNormalizedPosition(Vec2 normalized, float seconds);

  // The normalized position that centres a point of the content (units from the content's lower left).
  Vec2 FocusedNormalizedPosition(Vec2 pointInContent) const;
  void FocusAtPoint(Vec2 pointInContent);
  // Centres an item given by its rectangle in the content's units (from the content's lower left).
  void FocusOnItem(Rect itemInContent) { FocusAtPoint(itemInContent.Center()); }
  // Centres a rectangle that lies inside content (content must be set); nothing at a zero scale.
  void FocusOnItem(const RectTransform& item);

  // The view around this one that takes drags along its own axis, or none.
  void SetOuter(ScrollRect* outer) { _outer = outer; }
  ScrollRect* Outer() const { return _outer.Get(); }
  // True while the current drag was handed to the outer view.
  bool IsHandingOff() const { return _handingOff; }

  // Pointer drags, from the UI's drag events.
  void OnBeginDrag(const DragInput& drag);
  void OnDrag(const DragInput& drag);
  void OnEndDrag(const DragInput& drag);
  // Wheel steps; positive y shows what lies above.
  void OnScroll(Vec2 wheel);

  // The UI's pointer events, in screen pixels, turned into the drags and wheel steps above.
  // A drag handed to the outer view reaches it as the same pointer event, read in its own space.
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void OnScroll(const PointerEventData&, Vec2 wheel) override { OnScroll(wheel); }

  // Reads the geometry from the rectangles, when content is set. Every operation above does it first.
  void SyncGeometry();

  // Advances coasting and springing by dt seconds. Update calls it with the unscaled frame time.
  void Step(float dt);

  // Raised with the normalized position whenever the content moves.
  Event<Vec2> valueChanged;
  // This view's own drags (also those handed to it by an inner view), after it has handled them; for a pager
  // that snaps to pages when a drag ends.
  Event<const DragInput&> dragBegan, dragMoved, dragEnded;

 protected:
  void Update() override;

 private:
  void BeginOwnDrag(const DragInput& drag);
  // The outer view that should take a drag beginning with delta, or null.
  ScrollRect* HandOffTarget(Vec2 delta) const;
  DragInput ToDrag(const PointerEventData& data) const;
  RectTransform* ViewportRect() const;
  bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
  // How far the position must move on an axis to be back within bounds (0 when it is).
  float Overshoot(int axis, float position) const;
  void Move(Vec2 position);

  Rect _viewport{0, 0, 100, 100};
  Vec2 _contentSize{100, 100};
  Vec2 _position{0};
  Vec2 _velocity{0};
  Vec2 _dragStartPointer{0};
  Vec2 _dragStartPosition{0};
  Vec2 _previousPosition{0};
  Weak<ScrollRect> _outer;
  uint32_t _tween = 0;  // bumped to end a running tween
  bool _dragging = false;
  bool _handingOff = false;
};

}  // namespace engine
