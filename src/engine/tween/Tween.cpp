/*
 * Turns calls on weak tween handles into changes to records held by TweenSystem. Calls look the
 * record up again through Record and do nothing when that returns null, so a handle may outlive
 * its tween. Options write plain fields that the system reads later, while From, Goto, Rewind and
 * Kill drive the system at once and may run user code. The factories at the end pack typed values
 * into Vec4, so that one record type serves floats, vectors, colours and rotations.
 */
#include "engine/tween/Tween.h"

#include "engine/async/Scheduler.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;

namespace {

Vec4 ToVec4(float v) { return {v, 0, 0, 0}; }
Vec4 ToVec4(Vec2 v) { return {v.x, v.y, 0, 0}; }
Vec4 ToVec4(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
Vec4 ToVec4(Quat q) { return {q.x, q.y, q.z, q.w}; }

template <class T>
T FromVec4(Vec4 v);
template <>
float FromVec4<float>(Vec4 v) {
  return v.x;
}
template <>
Vec2 FromVec4<Vec2>(Vec4 v) {
  return {v.x, v.y};
}
template <>
Vec3 FromVec4<Vec3>(Vec4 v) {
  return {v.x, v.y, v.z};
}
template <>
Color FromVec4<Color>(Vec4 v) {
  return {v.x, v.y, v.z, v.w};
}
template <>
Quat FromVec4<Quat>(Vec4 v) {
  // The Quat constructor takes w first, while the packed form keeps it last.
  return Quat(v.w, v.x, v.y, v.z);
}

template <class T>
constexpr TweenKind KindOf() {
  if constexpr (std::is_same_v<T, float>) return TweenKind::Float;
  if constexpr (std::is_same_v<T, Vec2>) return TweenKind::Vec2;
  if constexpr (std::is_same_v<T, Vec3>) return TweenKind::Vec3;
  if constexpr (std::is_same_v<T, Color>) return TweenKind::Color;
  if constexpr (std::is_same_v<T, Quat>) return TweenKind::Quat;
}

// Takes a tween handle by value, so the wait never refers to a temporary.
Task<> WaitForEnd(Tween tween, CancellationToken token) {
  while (tween.IsActive()) co_await Yield(FramePhase::PreLateUpdate, token);
}

}  // namespace

TweenSystem* Tween::System() const {
  return Runtime::HasCurrent() ? Runtime::Current().FindSystem<TweenSystem>() : nullptr;
}

TweenRecord* Tween::Record() const {
  TweenSystem* system = System();
  return system ? system->Find(*this) : nullptr;
}

bool Tween::IsActive() const { return Record() != nullptr; }

// A tween still waiting out its delay counts as playing.
bool Tween::IsPlaying() const {
  const TweenRecord* r = Record();
  return r && !r->paused && !r->completed;
}

bool Tween::IsComplete() const {
  const TweenRecord* r = Record();
  return r && r->completed;
}

float Tween::Duration() const {
  const TweenRecord* r = Record();
  return r ? r->duration : 0.0f;
}

float Tween::Elapsed() const {
  const TweenRecord* r = Record();
  return r ? r->position : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = Record()) {
    r->ease = ease;
    r->useCurve = false;
  }
  return *this;
}

Tween& Tween::SetEase(Curve curve) {
  if (auto* r = Record()) {
    r->curve = std::move(curve);
    r->useCurve = true;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* r = Record()) r->delay = seconds > 0 ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* r = Record()) {
    // Any negative count means endless, and 0 is raised to 1, so a finite tween has at least one
    // loop.
    r->loops = count < 0 ? InfiniteLoops : std::max(count, 1);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  if (auto* r = Record()) r->speedBased = speedBased;
  return *this;
}

Tween& Tween::SetId(int id) {
  if (auto* r = Record()) {
    r->intId = id;
    // The flag makes every int usable as an id, 0 included.
    r->hasIntId = true;
  }
  return *this;
}

Tween& Tween::SetId(std::string_view id) {
  if (auto* r = Record()) r->stringId = id;
  return *this;
}

Tween& Tween::SetTimeKind(TimeKind kind) {
  if (auto* r = Record()) r->timeKind = kind;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* r = Record()) r->relative = relative;
  return *this;
}

Tween& Tween::From() {
  if (auto* r = Record(); r && r->kind != TweenKind::Progress && r->kind != TweenKind::Sequence) {
    r->fromEnd = true;
    r->hasFromValue = false;
    // Captures now instead of at the start: with the value at 3 and the end at 10, start becomes
    // 10 and end 3, and the setter draws 10. Capture isn't repeated at the start, so SetRelative
    // and SetSpeedBased must come before this call to count.
    System()->Capture(*r);
    if (r->set) r->set(r->start);
  }
  return *this;
}

// From-tweens read their start at once and draw it, so the first value shows before the delay.
Tween& Tween::FromPacked(Vec4 value) {
  auto* r = Record();
  if (!r || r->kind == TweenKind::Progress || r->kind == TweenKind::Sequence) return *this;
  r->fromEnd = false;
  r->hasFromValue = true;
  r->fromValue = value;
  System()->Capture(*r);
  if (r->set) r->set(r->start);
  return *this;
}

Tween& Tween::From(float value) {
  // On a vector or colour tween a single number stands for every component.
  auto* r = Record();
  return FromPacked(r && r->kind != TweenKind::Float ? Vec4(value) : ToVec4(value));
}
Tween& Tween::From(Vec2 value) { return FromPacked(ToVec4(value)); }
Tween& Tween::From(Vec3 value) { return FromPacked(ToVec4(value)); }
Tween& Tween::From(Color value) { return FromPacked(ToVec4(value)); }
Tween& Tween::From(Quat value) { return FromPacked(ToVec4(value)); }

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* r = Record()) r->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  // Keeps the id, not a pointer, so the system can find out later that the object is gone.
  if (auto* r = Record()) r->target = target.Id();
  return *this;
}

Tween& Tween::SetToken(CancellationToken token) {
  if (auto* r = Record()) r->token = std::move(token);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto* r = Record()) r->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* r = Record()) r->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* r = Record()) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto* r = Record()) r->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  auto* r = Record();
  // A nested tween belongs to its sequence; killing it here would leave the sequence walking a
  // released slot.
  if (!r || r->nested) return;
  System()->KillRecord(*r, complete);
}

void Tween::Complete() {
  auto* r = Record();
  // Goto clears completed, so without this check a kept tween would run OnComplete a second time.
  if (!r || r->nested || r->completed) return;
  TweenSystem& system = *System();
  float full = system.FullDuration(*r);
  Goto(std::isinf(full) ? r->duration : full, false);
}

void Tween::Pause() {
  if (auto* r = Record()) r->paused = true;
}

void Tween::Play() {
  if (auto* r = Record()) r->paused = false;
}

void Tween::Rewind() {
  auto* r = Record();
  if (!r || r->nested) return;
  // Rendering calls setters and OnUpdate, which may kill this tween and let the slot be reused.
  // Killing changes the generation, so a mismatch means r is no longer this tween.
  uint32_t generation = r->generation;
  r->paused = true;
  r->completed = false;
  if (r->started && r->kind == TweenKind::Sequence) {
    // Back over the whole timeline without running its callbacks again.
    System()->WalkSequence(*r, 0, false);
    // A time of -1 lies before callbacks at 0, so they fire again on the next play; a lastLoop of
    // -1 means there is no open loop to close.
    r->sequenceTime = -1;
    r->lastLoop = -1;
  } else if (r->started) {
    System()->RenderAt(*r, 0);
  }
  if (r->generation != generation) return;
  r->position = 0;
  // The delay plays again, but started stays true, so OnStart doesn't run a second time.
  r->delayElapsed = 0;
}

void Tween::Restart() {
  Rewind();
  Play();
}

void Tween::Goto(float seconds, bool andPlay) {
  auto* r = Record();
  if (!r || r->nested) return;
  TweenSystem& system = *System();
  uint32_t generation = r->generation;
  // A speed-based tween has its real duration only after Capture, so this must come before
  // FullDuration.
  if (!r->captured) system.Capture(*r);
  float full = system.FullDuration(*r);
  float position = seconds > 0 ? seconds : 0.0f;
  bool end = position >= full;
  // With a duration of 2 and 3 loops full is 6: Goto(3) lands halfway through the second loop,
  // while Goto(10) is held at 6 and finishes the tween even with andPlay set.
  if (end) position = full;
  r->delayElapsed = r->delay;
  r->paused = !andPlay;
  r->completed = false;
  system.RenderAt(*r, position);
  if (r->generation != generation) return;
  if (end) system.Finish(*r);
}

Task<> Tween::Completion(CancellationToken token) const { return WaitForEnd(*this, std::move(token)); }

Sequence& Sequence::Append(Tween tween) {
  if (auto* r = Record()) System()->Place(*r, r->duration, tween);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  // After Append of a 2 s and a 1 s tween, Join starts a 4 s tween at 2 and the sequence grows to
  // 6 s. Intervals and callbacks don't move lastItemStart.
  if (auto* r = Record()) System()->Place(*r, r->lastItemStart, tween);
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  if (auto* r = Record()) System()->Place(*r, seconds, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Once started, the timeline is fixed, so late additions are dropped.
  if (auto* r = Record(); r && !r->started && seconds > 0) r->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* r = Record(); r && !r->started) r->callbacks.push_back({r->duration, std::move(callback)});
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (auto* r = Record(); r && !r->started) {
    seconds = seconds > 0 ? seconds : 0.0f;
    r->callbacks.push_back({seconds, std::move(callback)});
    // Stretches the timeline when needed, or the walk would never reach the callback.
    r->duration = std::max(r->duration, seconds);
  }
  return *this;
}

template <class T>
Tween TweenTo(std::function<T()> getter, std::function<void(T)> setter, std::type_identity_t<T> end, float duration) {
  return Tweens().CreateValue(
      KindOf<T>(), [get = std::move(getter)] { return ToVec4(get()); },
      [set = std::move(setter)](Vec4 v) { set(FromVec4<T>(v)); }, ToVec4(end), duration);
}

// The template body is visible only in this file, so a new value type needs a line here as well as
// its own ToVec4, FromVec4 and KindOf.
template Tween TweenTo<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenTo<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenTo<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenTo<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween TweenTo<Quat>(std::function<Quat()>, std::function<void(Quat)>, Quat, float);

Tween TweenFloat(float from, float to, float duration, std::function<void(float)> setter) {
  Tween tween = Tweens().CreateValue(
      TweenKind::Float, nullptr, [set = std::move(setter)](Vec4 v) { set(v.x); }, ToVec4(to), duration);
  if (auto* r = tween.Record()) {
    // There is no getter, so Capture takes fromValue as the current value too, and SetRelative
    // then adds to it.
    r->hasFromValue = true;
    r->fromValue = ToVec4(from);
  }
  return tween;
}

Tween TweenDelay(float duration) { return Tweens().CreateProgress(nullptr, nullptr, duration); }

Sequence TweenSequence() { return Tweens().CreateSequence(); }

}  // namespace engine
