#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The stretch of content pulled overshoot units past an edge of a view viewSize long: it grows ever slower.
float RubberDelta(float overshoot, float viewSize) {
  if (viewSize <= 0) return 0;
  float stretch = (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize;
  return overshoot < 0 ? -stretch : stretch;
}

// A critically damped spring from current towards target over about smoothTime seconds; never passes it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

RectTransform* ScrollRect::ViewportRect() const {
  RectTransform* own = viewport.Get();
  return own ? own : gameObject().Get<RectTransform>();
}

void ScrollRect::SyncGeometry() {
  RectTransform* c = content.Get();
  RectTransform* v = c ? ViewportRect() : nullptr;
  if (!v) return;
  _viewport = v->LocalRect();
  Affine2D toViewport = c->ToParent();
  Rect local = c->LocalRect();
  Vec2 lowerLeft = toViewport.Apply(local.Min()), upperRight = toViewport.Apply(local.Max());
  _contentSize = glm::max(upperRight - lowerLeft, Vec2(0));
  _position = lowerLeft;
}

DragInput ScrollRect::ToDrag(const PointerEventData& data) const {
  float unitsPerPixel = data.pixelsPerUnit > 0 ? 1 / data.pixelsPerUnit : 1;
  DragInput drag{Vec2(data.position.x, -data.position.y) * unitsPerPixel,
                 Vec2(data.delta.x, -data.delta.y) * unitsPerPixel};
  if (RectTransform* v = ViewportRect()) v->ScreenToLocal(data.position, drag.position);
  return drag;
}

void ScrollRect::FocusAtPoint(Vec2 pointInContent) {
  SyncGeometry();
  SetNormalizedPosition(FocusedNormalizedPosition(pointInContent));
}

void ScrollRect::FocusOnItem(const RectTransform& item) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 centre = item.ToCanvas().Apply(item.LocalRect().Center()), inContent;
  if (!c->ToCanvas().InverseApply(centre, inContent)) return;
  FocusAtPoint(inContent - c->LocalRect().Min());
}

void ScrollRect::SetViewport(Rect viewport) { _viewport = viewport; }
void ScrollRect::SetContentSize(Vec2 size) { _contentSize = glm::max(size, Vec2(0)); }

void ScrollRect::SetContentPosition(Vec2 position) {
  SyncGeometry();
  _velocity = Vec2(0);
  _previousPosition = position;
  Move(position);
}

Vec2 ScrollRect::MinPosition() const {
  Vec2 view = _viewport.Size(), start = _viewport.Min();
  // Content shorter than the view rests at its left and top.
  return {_contentSize.x > view.x ? start.x + view.x - _contentSize.x : start.x, start.y + view.y - _contentSize.y};
}

Vec2 ScrollRect::MaxPosition() const {
  Vec2 view = _viewport.Size(), start = _viewport.Min();
  return {start.x, _contentSize.y > view.y ? start.y : start.y + view.y - _contentSize.y};
}

float ScrollRect::Overshoot(int axis, float position) const {
  float low = MinPosition()[axis], high = MaxPosition()[axis];
  if (position < low) return low - position;
  if (position > high) return high - position;
  return 0;
}

Vec2 ScrollRect::NormalizedPosition() const {
  Vec2 low = MinPosition(), high = MaxPosition(), out{0};
  for (int axis = 0; axis < 2; ++axis) out[axis] = InverseLerp(high[axis], low[axis], _position[axis]);
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 normalized) {
  SyncGeometry();
  Vec2 low = MinPosition(), high = MaxPosition(), position = _position;
  for (int axis = 0; axis < 2; ++axis)
    if (Scrolls(axis)) position[axis] = Lerp(high[axis], low[axis], normalized[axis]);
  SetContentPosition(position);
}

Task<> ScrollRect::TweenNormalizedPosition(Vec2 normalized, float seconds) {
  SyncGeometry();
  uint32_t id = ++_tween;
  Vec2 from = NormalizedPosition();
  CancellationToken token = DestroyToken();
  float elapsed = 0;
  while (true) {
    float t = seconds > 0 ? Clamp01(elapsed / seconds) : 1.0f;
    float e = OutQuad(t);
    SetNormalizedPosition({Lerp(from.x, normalized.x, e), Lerp(from.y, normalized.y, e)});
    if (t >= 1) co_return;
    co_await NextFrame(FramePhase::Update, token);
    if (_tween != id || _dragging) co_return;
    elapsed += Time().unscaledDeltaTime;
  }
}

Vec2 ScrollRect::FocusedNormalizedPosition(Vec2 pointInContent) const {
  Vec2 out = NormalizedPosition();
  Vec2 view = _viewport.Size();
  for (int axis = 0; axis < 2; ++axis)
    if (Scrolls(axis) && _contentSize[axis] > view[axis])
      out[axis] = Clamp01((pointInContent[axis] - view[axis] / 2) / (_contentSize[axis] - view[axis]));
  return out;
}

ScrollRect* ScrollRect::HandOffTarget(Vec2 delta) const {
  ScrollRect* outer = _outer.Get();
  if (!outer || outer->IsDestroying()) return nullptr;
  float dx = std::fabs(delta.x), dy = std::fabs(delta.y);
  bool alongOuter =
      (outer->horizontal && !outer->vertical && dx > dy) || (outer->vertical && !outer->horizontal && dy > dx);
  return alongOuter ? outer : nullptr;
}

void ScrollRect::OnBeginDrag(const DragInput& drag) {
  SyncGeometry();
  if (ScrollRect* outer = HandOffTarget(drag.delta)) {
    _handingOff = true;
    outer->OnBeginDrag(drag);
    return;
  }
  BeginOwnDrag(drag);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  DragInput drag = ToDrag(data);
  if (ScrollRect* outer = HandOffTarget(drag.delta)) {
    _handingOff = true;
    outer->OnBeginDrag(data);
    return;
  }
  SyncGeometry();
  BeginOwnDrag(drag);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!_handingOff) return OnDrag(ToDrag(data));
  if (ScrollRect* outer = _outer.Get()) outer->OnDrag(data);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  if (!_handingOff) return OnEndDrag(ToDrag(data));
  _handingOff = false;
  if (ScrollRect* outer = _outer.Get()) outer->OnEndDrag(data);
}

void ScrollRect::BeginOwnDrag(const DragInput& drag) {
  ++_tween;
  _dragging = true;
  _velocity = Vec2(0);
  _dragStartPointer = drag.position;
  _dragStartPosition = _position;
  _previousPosition = _position;
  dragBegan.Raise(drag);
}

void ScrollRect::OnDrag(const DragInput& drag) {
  if (_handingOff) {
    if (ScrollRect* outer = _outer.Get()) outer->OnDrag(drag);
    return;
  }
  if (!_dragging) return;
  SyncGeometry();
  Vec2 raw = _dragStartPosition + (drag.position - _dragStartPointer);
  Vec2 position = _position;
  for (int axis = 0; axis < 2; ++axis) {
    if (!Scrolls(axis)) continue;
    float over = Overshoot(axis, raw[axis]);
    if (movement == ScrollMovement::Elastic && over != 0) {
      position[axis] = raw[axis] + over - RubberDelta(over, _viewport.Size()[axis]);
    } else if (movement == ScrollMovement::Clamped) {
      position[axis] = raw[axis] + over;
    } else {
      position[axis] = raw[axis];
    }
  }
  Move(position);
  dragMoved.Raise(drag);
}

void ScrollRect::OnEndDrag(const DragInput& drag) {
  if (_handingOff) {
    _handingOff = false;
    if (ScrollRect* outer = _outer.Get()) outer->OnEndDrag(drag);
    return;
  }
  if (!_dragging) return;
  _dragging = false;
  if (!inertia) _velocity = Vec2(0);
  dragEnded.Raise(drag);
}

void ScrollRect::OnScroll(Vec2 wheel) {
  SyncGeometry();
  // A list that scrolls one way only takes either wheel axis for it.
  Vec2 step = wheel;
  if (vertical && !horizontal && std::fabs(wheel.x) > std::fabs(wheel.y)) step = {0, wheel.x};
  if (horizontal && !vertical && std::fabs(wheel.y) > std::fabs(wheel.x)) step = {wheel.y, 0};
  Vec2 position = _position;
  // Wheel up shows what lies above (content moves down) or to the left (content moves right).
  if (horizontal) position.x += step.x * wheelSensitivity;
  if (vertical) position.y -= step.y * wheelSensitivity;
  for (int axis = 0; axis < 2; ++axis)
    if (Scrolls(axis) && movement != ScrollMovement::Unrestricted) position[axis] += Overshoot(axis, position[axis]);
  ++_tween;
  SetContentPosition(position);
}

void ScrollRect::Update() { Step(Time().unscaledDeltaTime); }

void ScrollRect::Step(float dt) {
  if (dt <= 0) return;
  SyncGeometry();
  Vec2 position = _position;
  if (_dragging) {
    if (inertia) {
      Vec2 measured = (position - _previousPosition) / dt;
      _velocity = glm::mix(_velocity, measured, std::min(dt * 10, 1.0f));
    }
  } else {
    for (int axis = 0; axis < 2; ++axis) {
      if (!Scrolls(axis)) {
        _velocity[axis] = 0;
        continue;
      }
      float over = Overshoot(axis, position[axis]);
      if (movement == ScrollMovement::Elastic && over != 0) {
        float target = position[axis] + over;
        float speed = _velocity[axis];
        position[axis] = SmoothDamp(position[axis], target, speed, elasticity, dt);
        if (std::fabs(target - position[axis]) < 0.01f) {
          position[axis] = target;
          speed = 0;
        }
        _velocity[axis] = speed;
        continue;
      }
      if (!inertia) {
        _velocity[axis] = 0;
        continue;
      }
      _velocity[axis] *= std::pow(decelerationRate, dt);
      if (std::fabs(_velocity[axis]) < stopSpeed) _velocity[axis] = 0;
      position[axis] += _velocity[axis] * dt;
      if (movement == ScrollMovement::Clamped) {
        float back = Overshoot(axis, position[axis]);
        if (back != 0) {
          position[axis] += back;
          _velocity[axis] = 0;
        }
      }
    }
  }
  _previousPosition = position;
  Move(position);
}

void ScrollRect::Move(Vec2 position) {
  if (position == _position) return;
  // The content's anchored position moves its rectangle by as much in the viewport.
  if (RectTransform* c = content.Get(); c && ViewportRect()) c->anchoredPosition += position - _position;
  _position = position;
  valueChanged.Raise(NormalizedPosition());
}

}  // namespace engine
