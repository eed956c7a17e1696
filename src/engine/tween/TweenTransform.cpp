/*
 * Builds transform tweens by handing callbacks to the tween system. Move, scale and rotate tweens
 * pass a getter, a setter and an end value, and the system interpolates between them. Jump, punch,
 * shake and path tweens keep their data in a shared state instead: Capture stores the starting
 * pose, and Apply then turns eased progress into a transform write, so Capture has to run first.
 * Callbacks that touch the transform reach it through a weak handle and skip the work once the
 * object is gone.
 */
#include "engine/tween/TweenTransform.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using detail::TweenKind;

namespace {

// Sets both the sampling in PathState::Capture and the room reserved in TweenPath. Two smooth
// points give 2 * 16 + 1 = 33 polyline points.
constexpr int SmoothSamplesPerSegment = 16;

Vec3 ReadPosition(Transform& t, Space space) { return space == Space::World ? t.Position() : t.LocalPosition(); }

void WritePosition(Transform& t, Space space, Vec3 p) {
  if (space == Space::World) {
    t.SetPosition(p);
  } else {
    t.SetLocalPosition(p);
  }
}

Vec3 ReadChannel(Transform& t, TransformChannel channel) {
  switch (channel) {
    case TransformChannel::Position:
      return t.LocalPosition();
    case TransformChannel::Rotation:
      // Rotation travels as Euler degrees, so a punch or shake can add its offset to the base like
      // any other vector.
      return ToEulerDegrees(t.LocalRotation());
    case TransformChannel::Scale:
      return t.LocalScale();
  }
  return {};
}

void WriteChannel(Transform& t, TransformChannel channel, Vec3 v) {
  switch (channel) {
    case TransformChannel::Position:
      t.SetLocalPosition(v);
      break;
    case TransformChannel::Rotation:
      t.SetLocalEulerAngles(v);
      break;
    case TransformChannel::Scale:
      t.SetLocalScale(v);
      break;
  }
}

// The fourth component is only filler; the Vec3 setter drops it again.
Vec4 Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }

// A Vec3 tween through a getter and setter on the object, targeted at it.
Tween Vec3Tween(Transform& transform, Vec3 end, float duration, Vec3 (*get)(Transform&, Space),
                void (*set)(Transform&, Space, Vec3), Space space) {
  Weak<GameObject> object(transform.gameObject());
  Tween tween = Tweens().CreateValue(
      TweenKind::Vec3,
      [object, get, space] {
        GameObject* o = object.Get();
        return o ? Pack(get(o->transform(), space)) : Vec4(0);
      },
      [object, set, space](Vec4 v) {
        if (GameObject* o = object.Get()) set(o->transform(), space, Vec3(v));
      },
      Pack(end), duration);
  return tween.SetTarget(transform.gameObject());
}

// A progress tween over a shared state that is read by capture and drawn by apply, targeted at the object.
template <class State>
Tween StateTween(Transform& transform, const std::shared_ptr<State>& state, float duration) {
  // Must be set before the tween starts, since capture and apply both go through it. The callbacks
  // share ownership of the state, which lives as long as one of them does.
  state->object = Weak<GameObject>(transform.gameObject());
  Tween tween = Tweens().CreateProgress(
      [state] {
        if (GameObject* o = state->object.Get()) state->Capture(o->transform());
      },
      [state](float t) {
        if (GameObject* o = state->object.Get()) state->Apply(o->transform(), t);
      },
      duration, [state] { return state->Length(); });
  return tween.SetTarget(transform.gameObject());
}

// Straight travel from start to end, with one parabola per hop added along up.
struct JumpState {
  Weak<GameObject> object;
  Space space;
  Vec3 start{0}, end{0}, up{0, 1, 0};
  float power = 0;
  int jumps = 1;
  void Capture(Transform& t) { start = ReadPosition(t, space); }
  void Apply(Transform& t, float e) {
    // The whole part of hops counts finished arcs and local runs 0 to 1 within the current one; 4
    // * local * (1 - local) peaks at 1 halfway. With 2 jumps, e = 0.25 gives hops 0.5 and local
    // 0.5: a quarter of the way along, at full power height.
    float hops = e * float(jumps);
    float local = hops - std::floor(hops);
    // An ease that overshoots 1 carries the position past end but must not begin another hop.
    if (e >= 1.0f) local = 0;
    WritePosition(t, space, start * (1.0f - e) + end * e + up * (power * 4.0f * local * (1.0f - local)));
  }
  // Straight-line distance; the arcs do not count towards a speed-based duration.
  float Length() const { return glm::length(end - start); }
};

// A sine swing around the captured base that fades out linearly.
struct PunchState {
  Weak<GameObject> object;
  TransformChannel channel;
  Vec3 base{0}, punch{0};
  int vibrato = 10;
  float elasticity = 1;
  void Capture(Transform& t) { base = ReadChannel(t, channel); }
  void Apply(Transform& t, float e) {
    // Each unit of vibrato is half a sine wave, alternately towards punch and away from it. With
    // vibrato 10 and elasticity 1, e = 0.05 gives 1 * 0.95 of punch and e = 0.15 gives -1 * 0.85.
    float swing = std::sin(e * Pi * float(vibrato));
    // Only the swings past the start are scaled, so elasticity 0 holds the value at base during
    // them.
    if (swing < 0) swing *= elasticity;
    WriteChannel(t, channel, e >= 1.0f ? base : base + punch * (swing * (1.0f - e)));
  }
  float Length() const { return glm::length(punch); }
};

// Moves through a fixed list of offsets around the captured base, shrinking them as progress
// grows.
struct ShakeState {
  Weak<GameObject> object;
  TransformChannel channel;
  Vec3 base{0};
  std::vector<Vec3> offsets;  // one per move, the last one at rest
  void Capture(Transform& t) { base = ReadChannel(t, channel); }
  void Apply(Transform& t, float e) {
    // An overshooting ease could leave 0..1, and a negative f must not be converted to size_t
    // below.
    e = Clamp01(e);
    float f = e * float(offsets.size() - 1);
    // Capped so that i + 1 stays valid at e = 1; this needs at least two offsets. With 11 offsets,
    // e = 0.25 gives f = 2.5, i = 2 and k = 0.5: midway between offsets 2 and 3, then scaled by
    // 0.75.
    size_t i = std::min(size_t(f), offsets.size() - 2);
    float k = f - float(i);
    Vec3 offset = offsets[i] * (1.0f - k) + offsets[i + 1] * k;
    WriteChannel(t, channel, e >= 1.0f ? base : base + offset * (1.0f - e));
  }
  float Length() const { return offsets.empty() ? 0.0f : glm::length(offsets[0]); }
};

// Follows a polyline rebuilt by Capture from the object's position at that time; lengths stays
// parallel to polyline.
struct PathState {
  Weak<GameObject> object;
  Space space;
  PathKind kind;
  std::vector<Vec3> points;    // as given
  std::vector<Vec3> polyline;  // from the start through the points, refined when smooth
  std::vector<float> lengths;  // cumulative, one per polyline point
  void Capture(Transform& t) {
    polyline.clear();
    Vec3 start = ReadPosition(t, space);
    size_t count = points.size() + 1;
    // Node 0 is the start and node i is points[i - 1]. Clamping repeats the end nodes, giving the
    // first and last segments the outer neighbours the curve needs.
    auto node = [&](ptrdiff_t i) {
      i = std::clamp<ptrdiff_t>(i, 0, ptrdiff_t(count) - 1);
      return i == 0 ? start : points[size_t(i - 1)];
    };
    polyline.push_back(start);
    // With no points count is 1 and the loop is skipped, leaving a path that stays at the start.
    for (size_t s = 0; s + 1 < count; ++s) {
      if (kind == PathKind::Linear) {
        polyline.push_back(node(ptrdiff_t(s) + 1));
        continue;
      }
      Vec3 p0 = node(ptrdiff_t(s) - 1), p1 = node(ptrdiff_t(s)), p2 = node(ptrdiff_t(s) + 1),
           p3 = node(ptrdiff_t(s) + 2);
      // Starts at 1 because the previous segment, or the initial push, already added p1.
      for (int k = 1; k <= SmoothSamplesPerSegment; ++k) {
        float u = float(k) / float(SmoothSamplesPerSegment);
        float u2 = u * u, u3 = u2 * u;
        // A Catmull-Rom segment from p1 to p2. The last sample is p2 itself, so rounding cannot
        // make the path miss a given point.
        polyline.push_back(k == SmoothSamplesPerSegment
                               ? p2
                               : 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                                         (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3));
      }
    }
    lengths.clear();
    float total = 0;
    for (size_t i = 0; i < polyline.size(); ++i) {
      if (i > 0) total += glm::length(polyline[i] - polyline[i - 1]);
      lengths.push_back(total);
    }
  }
  // PointAlong clamps, so an overshooting ease stops at the path's ends instead of running past
  // them.
  void Apply(Transform& t, float e) { WritePosition(t, space, PointAlong(polyline, lengths, e)); }
  // Zero until Capture has filled lengths.
  float Length() const { return lengths.empty() ? 0.0f : lengths.back(); }
};

}  // namespace

// Needs one cumulative length per point, starting at 0 and never decreasing; the binary search
// relies on that order.
Vec3 PointAlong(std::span<const Vec3> polyline, std::span<const float> cumulativeLengths, float t) {
  if (polyline.empty()) return Vec3(0);
  if (t >= 1.0f || polyline.size() == 1) return polyline.back();
  if (t <= 0.0f) return polyline.front();
  float distance = t * cumulativeLengths.back();
  // Finds the first point at or beyond the distance. With lengths 0, 2, 6 and t = 0.5 the distance
  // is 3, so i = 2 and k = (3 - 2) / 4 = 0.25: a quarter of the way from the second point to the
  // third.
  auto it = std::lower_bound(cumulativeLengths.begin(), cumulativeLengths.end(), distance);
  size_t i = size_t(it - cumulativeLengths.begin());
  // Reached when all points coincide: the total is 0, so the search stops at the first entry.
  if (i == 0) return polyline.front();
  if (i >= polyline.size()) return polyline.back();
  float span = cumulativeLengths[i] - cumulativeLengths[i - 1];
  float k = span > 0 ? (distance - cumulativeLengths[i - 1]) / span : 1.0f;
  return polyline[i - 1] * (1.0f - k) + polyline[i] * k;
}

Tween TweenMove(Transform& transform, Vec3 end, float duration, Space space) {
  return Vec3Tween(transform, end, duration, ReadPosition, WritePosition, space);
}

Tween TweenMoveAxis(Transform& transform, Axis axis, float end, float duration, Space space) {
  Weak<GameObject> object(transform.gameObject());
  int a = int(axis);
  Tween tween = Tweens().CreateValue(
      TweenKind::Float,
      [object, a, space] {
        GameObject* o = object.Get();
        return Vec4(o ? ReadPosition(o->transform(), space)[a] : 0.0f, 0, 0, 0);
      },
      [object, a, space](Vec4 v) {
        GameObject* o = object.Get();
        if (!o) return;
        // Read afresh on each write, so changes made to the other two coordinates since the last
        // one are kept.
        Vec3 p = ReadPosition(o->transform(), space);
        p[a] = v.x;
        WritePosition(o->transform(), space, p);
      },
      Vec4(end, 0, 0, 0), duration);
  return tween.SetTarget(transform.gameObject());
}

Tween TweenScale(Transform& transform, Vec3 end, float duration) {
  // Both callbacks ignore the space argument; scale is local only.
  return Vec3Tween(
      transform, end, duration, [](Transform& t, Space) { return t.LocalScale(); },
      [](Transform& t, Space, Vec3 v) { t.SetLocalScale(v); }, Space::Local);
}

Tween TweenScale(Transform& transform, float end, float duration) { return TweenScale(transform, Vec3(end), duration); }

Tween TweenRotate(Transform& transform, Vec3 eulerDegrees, float duration, Space space) {
  return Vec3Tween(
      transform, eulerDegrees, duration,
      [](Transform& t, Space s) { return ToEulerDegrees(s == Space::World ? t.Rotation() : t.LocalRotation()); },
      [](Transform& t, Space s, Vec3 v) {
        if (s == Space::World) {
          t.SetRotation(EulerDegrees(v));
        } else {
          t.SetLocalRotation(EulerDegrees(v));
        }
      },
      space);
}

Tween TweenRotate(Transform& transform, Quat end, float duration, Space space) {
  Weak<GameObject> object(transform.gameObject());
  Tween tween = Tweens().CreateValue(
      TweenKind::Quat,
      [object, space] {
        GameObject* o = object.Get();
        Quat q = !o                      ? Quat(1, 0, 0, 0)
                 : space == Space::World ? o->transform().Rotation()
                                         : o->transform().LocalRotation();
        return Vec4(q.x, q.y, q.z, q.w);
      },
      [object, space](Vec4 v) {
        GameObject* o = object.Get();
        if (!o) return;
        // The Quat constructor takes w first, while the packed Vec4 holds x, y, z, w; the getter
        // and end value use that same packing.
        Quat q(v.w, v.x, v.y, v.z);
        if (space == Space::World) {
          o->transform().SetRotation(q);
        } else {
          o->transform().SetLocalRotation(q);
        }
      },
      Vec4(end.x, end.y, end.z, end.w), duration);
  return tween.SetTarget(transform.gameObject());
}

Tween TweenJump(Transform& transform, Vec3 end, float power, int jumps, float duration, Space space, Vec3 up) {
  auto state = std::make_shared<JumpState>();
  state->space = space;
  state->end = end;
  state->up = up;
  state->power = power;
  // Zero hops would flatten the motion into a plain slide.
  state->jumps = std::max(jumps, 1);
  return StateTween(transform, state, duration);
}

Tween TweenPunch(Transform& transform, TransformChannel channel, Vec3 punch, float duration, int vibrato,
                 float elasticity) {
  auto state = std::make_shared<PunchState>();
  state->channel = channel;
  state->punch = punch;
  state->vibrato = std::max(vibrato, 1);
  state->elasticity = Clamp01(elasticity);
  return StateTween(transform, state, duration).SetEase(Ease::Linear);
}

Tween TweenShake(Transform& transform, TransformChannel channel, Vec3 strength, float duration, int vibrato) {
  auto state = std::make_shared<ShakeState>();
  state->channel = channel;
  Random& random = Runtime::Current().random();
  // At least one move plus the rest offset gives the two entries ShakeState::Apply needs.
  size_t moves = size_t(std::max(vibrato, 1));
  // Drawn when the tween is made, not while it plays, so rendering the same progress again gives
  // the same offset.
  for (size_t i = 0; i < moves; ++i)
    state->offsets.push_back(strength *
                             Vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)));
  state->offsets.push_back(Vec3(0));
  return StateTween(transform, state, duration).SetEase(Ease::Linear);
}

Tween TweenPath(Transform& transform, std::span<const Vec3> points, float duration, PathKind kind, Space space) {
  auto state = std::make_shared<PathState>();
  state->space = space;
  state->kind = kind;
  state->points.assign(points.begin(), points.end());
  // An upper bound on the polyline size, so Capture can fill both vectors without allocating.
  size_t reserve = (points.size() + 1) * (kind == PathKind::Smooth ? SmoothSamplesPerSegment : 1) + 1;
  state->polyline.reserve(reserve);
  state->lengths.reserve(reserve);
  return StateTween(transform, state, duration);
}

}  // namespace engine
