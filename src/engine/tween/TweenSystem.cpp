/*
 * Owns the tween records and plays them in the Update phase. Update steps each top-level tween
 * through Advance, which serves the delay and calls RenderAt; that captures start values on first
 * use, maps the position to a loop and an eased value, and writes it or walks a sequence's
 * children. User code may run at many of these steps, so a kill first marks the record dead and
 * changes its generation, callers compare generations afterwards, and FlushDead recycles slots
 * once _updateDepth is back to 0. A tween placed in a sequence moves only when its sequence does.
 */
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;

namespace {

Quat ToQuat(Vec4 v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(Quat q) { return {q.x, q.y, q.z, q.w}; }

// A non-negative, finite number of seconds: anything else (NaN included) counts as zero.
float Seconds(float value) { return value > 0 && value < std::numeric_limits<float>::max() ? value : 0.0f; }

float Distance(TweenKind kind, Vec4 a, Vec4 b) {
  switch (kind) {
    case TweenKind::Float:
      return std::fabs(b.x - a.x);
    case TweenKind::Vec2:
      return glm::length(Vec2(b) - Vec2(a));
    case TweenKind::Vec3:
      return glm::length(Vec3(b) - Vec3(a));
    case TweenKind::Quat: {
      // q and -q are the same rotation, so the absolute dot gives the short way. For a quarter
      // turn d is 0.7071, acos gives 45 degrees and the result is 90; if rounding put d above 1,
      // acos would return NaN.
      float d = std::fabs(glm::dot(ToQuat(a), ToQuat(b)));
      return 2.0f * std::acos(d > 1.0f ? 1.0f : d) * Rad2Deg;
    }
    default:
      return glm::length(b - a);
  }
}

}  // namespace

TweenSystem& Tweens() { return Runtime::Current().Get<TweenSystem>(); }

TweenSystem::TweenSystem(size_t capacity, size_t sequenceCapacity) { SetCapacity(capacity, sequenceCapacity); }

TweenSystem::~TweenSystem() = default;

void TweenSystem::SetCapacity(size_t capacity, size_t sequenceCapacity) {
  size_t wanted = capacity + sequenceCapacity;
  size_t old = _records.size();
  if (wanted <= old) return;
  for (size_t i = old; i < wanted; ++i) {
    _records.emplace_back();
    _records.back().self = uint32_t(i);
  }
  _free.reserve(wanted);
  _running.reserve(wanted);
  _dead.reserve(wanted);
  // Lowest slots are handed out first.
  std::vector<uint32_t> added;
  // Slots are handed out from the back of _free, so new ones are listed high to low and put in
  // front, to be used after the older free ones.
  for (size_t i = wanted; i > old; --i) added.push_back(uint32_t(i - 1));
  _free.insert(_free.begin(), added.begin(), added.end());
}

TweenRecord* TweenSystem::Find(const Tween& handle) {
  if (handle._generation == 0 || handle._index >= _records.size()) return nullptr;
  TweenRecord& r = _records[handle._index];
  return r.inUse && !r.dead && r.generation == handle._generation ? &r : nullptr;
}

const TweenRecord* TweenSystem::Find(const Tween& handle) const { return const_cast<TweenSystem*>(this)->Find(handle); }

Tween TweenSystem::Allocate(TweenKind kind, float duration) {
  if (_free.empty()) {
    size_t size = _records.size();
    LogWarning("tween capacity of {} reached; growing", size);
    SetCapacity(size + std::max<size_t>(size / 2, 16), 0);
  }
  uint32_t index = _free.back();
  _free.pop_back();
  TweenRecord& r = _records[index];
  r.inUse = true;
  r.kind = kind;
  r.duration = Seconds(duration);
  // New tweens join at the end, past the count Update took, so one made by a callback first moves
  // in the next update.
  _running.push_back(index);
  ++_activeCount;
  return Tween(index, r.generation);
}

Tween TweenSystem::CreateValue(TweenKind kind, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end,
                               float duration) {
  Tween handle = Allocate(kind, duration);
  TweenRecord& r = _records[handle._index];
  r.get = std::move(get);
  r.set = std::move(set);
  r.authoredEnd = end;
  return handle;
}

Tween TweenSystem::CreateProgress(std::function<void()> capture, std::function<void(float)> apply, float duration,
                                  std::function<float()> length) {
  Tween handle = Allocate(TweenKind::Progress, duration);
  TweenRecord& r = _records[handle._index];
  r.capture = std::move(capture);
  r.apply = std::move(apply);
  r.length = std::move(length);
  return handle;
}

Sequence TweenSystem::CreateSequence() {
  Tween handle = Allocate(TweenKind::Sequence, 0);
  TweenRecord& r = _records[handle._index];
  r.captured = true;
  r.ease = Ease::Linear;
  return Sequence(handle._index, handle._generation);
}

void TweenSystem::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Update) Update(Runtime::Current().time());
}

bool TweenSystem::TargetGone(const TweenRecord& r) const {
  if (!r.target) return false;
  const Object* object = CurrentObjectTable().Find(r.target);
  return !object || object->IsDestroying();
}

float TweenSystem::FullDuration(const TweenRecord& r) const {
  // Inside a sequence an endless tween counts as one loop, as an infinite span would leave the
  // sequence without an end.
  if (r.loops < 0 && !r.nested) return std::numeric_limits<float>::infinity();
  return r.duration * float(std::max(r.loops, 1));
}

float TweenSystem::LoopAt(const TweenRecord& r, float position, int& loop) const {
  int loops = r.loops < 0 && !r.nested ? std::numeric_limits<int>::max() : std::max(r.loops, 1);
  float t = 1;
  if (r.duration <= 0 || position >= FullDuration(r)) {
    // The very end is pinned, so that rounding in position / duration never leaves it a hair short.
    loop = r.loops < 0 && !r.nested ? 0 : loops - 1;
  } else {
    // With a duration of 2 and 3 loops, position 2.5 gives loop 1 and t 0.25, which Yoyo turns
    // into 0.75. At position 6 the branch above gives loop 2 and t 1.
    loop = std::min(int(position / r.duration), loops - 1);
    t = Clamp01((position - float(loop) * r.duration) / r.duration);
  }
  if (r.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  return t;
}

void TweenSystem::Fire(TweenRecord& r, std::function<void()> TweenRecord::* callback) {
  if (!(r.*callback)) return;
  uint32_t generation = r.generation;
  // Moved out while it runs, so that the callback may replace itself or kill its tween.
  auto action = std::move(r.*callback);
  r.*callback = nullptr;
  ++_updateDepth;
  try {
    action();
  } catch (const std::exception& e) {
    LogError("tween callback failed: {}", e.what());
    if (Runtime::HasCurrent()) Runtime::Current().ReportFault(e.what());
  }
  --_updateDepth;
  // Put back for the next run only if the tween is still the same one and the callback didn't set
  // a replacement.
  if (r.generation == generation && !(r.*callback)) r.*callback = std::move(action);
}

void TweenSystem::Update(const FrameTime& time) {
  ++_updateDepth;
  size_t count = _running.size();
  for (size_t i = 0; i < count; ++i) {
    TweenRecord& r = _records[_running[i]];
    if (r.dead || r.nested) continue;
    // Tested before paused and completed, so a tween that is standing still is ended too.
    if (r.token.IsCancelled() || TargetGone(r)) {
      KillRecord(r, false);
      continue;
    }
    if (r.paused || r.completed) continue;
    Advance(r, time.Delta(r.timeKind));
  }
  --_updateDepth;
  FlushDead();
}

void TweenSystem::Advance(TweenRecord& r, float delta) {
  if (r.delayElapsed < r.delay) {
    r.delayElapsed += delta;
    if (r.delayElapsed < r.delay) return;
    // Time left over from the delay counts: with a delay of 0.5, 0.4 elapsed and a delta of 0.25,
    // the tween starts 0.15 in.
    delta = r.delayElapsed - r.delay;
    r.delayElapsed = r.delay;
  }
  uint32_t generation = r.generation;
  if (!r.captured) Capture(r);
  float full = FullDuration(r);
  float position = r.position + delta;
  bool done = position >= full;
  if (done) position = full;
  // Endless loops wrap after two loops (keeping the yoyo direction) so the clock never loses precision.
  if (r.loops < 0 && r.loopType != LoopType::Incremental && r.duration > 0 && position >= 4 * r.duration)
    position = std::fmod(position, 2 * r.duration);
  RenderAt(r, position);
  if (r.generation != generation) return;
  if (done) Finish(r);
}

void TweenSystem::Capture(TweenRecord& r) {
  r.captured = true;
  if (r.kind == TweenKind::Sequence) return;
  // On a speed-based tween duration holds units per second until it is replaced below: a distance
  // of 10 at speed 5 becomes 2 seconds. A speed of 0 gives a duration of 0, so the tween ends on
  // its first step.
  float speed = r.duration;
  if (r.kind == TweenKind::Progress) {
    if (r.capture) r.capture();
    if (r.speedBased) r.duration = speed > 0 && r.length ? Seconds(r.length() / speed) : 0.0f;
    return;
  }
  bool quat = r.kind == TweenKind::Quat;
  Vec4 current = r.get ? r.get() : r.fromValue;
  Vec4 end = r.authoredEnd;
  if (r.relative) end = quat ? FromQuat(ToQuat(current) * ToQuat(end)) : current + end;
  if (r.fromEnd) {
    r.start = end;
    r.end = current;
  } else {
    r.start = r.hasFromValue ? r.fromValue : current;
    r.end = end;
  }
  if (r.speedBased) r.duration = speed > 0 ? Seconds(Distance(r.kind, r.start, r.end) / speed) : 0.0f;
}

void TweenSystem::RenderAt(TweenRecord& r, float position) {
  uint32_t generation = r.generation;
  // Tested again here because an earlier callback may have destroyed the target, and nested tweens
  // aren't checked in Update.
  if (TargetGone(r)) return;
  // A nested tween not yet captured reads its start here, when the sequence first reaches it, so
  // it goes on from what earlier children left.
  if (!r.captured) Capture(r);
  if (!r.started) {
    r.started = true;
    Fire(r, &TweenRecord::onStart);
    if (r.generation != generation) return;
  }
  r.position = position;
  if (r.kind == TweenKind::Sequence) {
    RenderSequence(r, position);
  } else {
    int loop = 0;
    float t = LoopAt(r, position, loop);
    RenderValue(r, r.useCurve ? r.curve.Evaluate(t) : Evaluate(r.ease, t), loop);
  }
  if (r.generation != generation) return;
  Fire(r, &TweenRecord::onUpdate);
}

void TweenSystem::RenderValue(TweenRecord& r, float eased, int loop) {
  if (r.kind == TweenKind::Progress) {
    if (r.apply) r.apply(eased);
    return;
  }
  if (!r.set) return;
  Vec4 a = r.start;
  Vec4 b = r.end;
  if (r.kind == TweenKind::Quat) {
    Quat qa = ToQuat(a);
    Quat qb = ToQuat(b);
    if (r.loopType == LoopType::Incremental && loop > 0) {
      // step turns start into end. Applying it once per finished loop moves both ends on, as the
      // vector branch below does by adding: from 0 to 10 in loop 2, the range is 20 to 30.
      Quat step = qb * glm::inverse(qa);
      for (int i = 0; i < loop; ++i) {
        qa = step * qa;
        qb = step * qb;
      }
    }
    r.set(FromQuat(glm::normalize(glm::slerp(qa, qb, eased))));
    return;
  }
  if (r.loopType == LoopType::Incremental && loop > 0) {
    Vec4 change = (b - a) * float(loop);
    a += change;
    b += change;
  }
  // Written so that eased 0 and 1 give the end values exactly.
  r.set(a * (1.0f - eased) + b * eased);
}

void TweenSystem::RenderSequence(TweenRecord& s, float position) {
  float length = s.duration;
  int loop = 0;
  float t = LoopAt(s, position, loop);
  bool yoyo = s.loopType == LoopType::Yoyo;
  float time = (s.useCurve ? s.curve.Evaluate(t) : Evaluate(s.ease, t)) * length;
  uint32_t generation = s.generation;
  if (s.lastLoop >= 0 && loop != s.lastLoop) {
    // Close the loop that was left before starting the new one, so every child passes its turning point.
    bool wasBackward = yoyo && s.lastLoop % 2 == 1;
    WalkSequence(s, wasBackward ? 0.0f : length, true);
    if (s.generation != generation) return;
    if (!yoyo) {
      // Draws the children back at their starts without callbacks; the -1 then lets callbacks at
      // time 0 fire in the new loop. A yoyo skips this, as it simply turns round.
      WalkSequence(s, 0.0f, false);
      if (s.generation != generation) return;
      s.sequenceTime = -1;
    }
  }
  s.lastLoop = loop;
  WalkSequence(s, time, true);
}

void TweenSystem::WalkSequence(TweenRecord& s, float time, bool fireCallbacks) {
  uint32_t generation = s.generation;
  float previous = s.sequenceTime;
  bool forward = time >= previous;
  size_t count = s.items.size();
  for (size_t k = 0; k < count; ++k) {
    // Backwards the items go in reverse, so where two tweens drive the same value the one placed
    // first is drawn last and wins.
    detail::SequenceItem item = s.items[forward ? k : count - 1 - k];
    TweenRecord& child = _records[item.index];
    RenderChild(child, time - item.start - child.delay, forward);
    if (s.generation != generation) return;
  }
  s.sequenceTime = time;
  if (!fireCallbacks) return;
  size_t callbackCount = s.callbacks.size();
  for (size_t k = 0; k < callbackCount; ++k) {
    auto& callback = s.callbacks[forward ? k : callbackCount - 1 - k];
    // The step leaves out its starting time and includes its end: going 1 to 2 and then 2 to 3
    // fires a callback at 2 once, and turning back from 3 to 2 fires it again.
    bool crossed =
        forward ? previous < callback.time && callback.time <= time : time <= callback.time && callback.time < previous;
    if (!crossed || !callback.action) continue;
    ++_updateDepth;
    try {
      callback.action();
    } catch (const std::exception& e) {
      LogError("sequence callback failed: {}", e.what());
      Runtime::Current().ReportFault(e.what());
    }
    --_updateDepth;
    if (s.generation != generation) return;
  }
}

void TweenSystem::RenderChild(TweenRecord& child, float local, bool forward) {
  float full = FullDuration(child);
  if (local < 0) {
    // Not reached yet: a child that has played is put back to its start, and one that hasn't is
    // left alone so that it doesn't capture too early.
    if (child.renderedPosition > 0) {
      child.renderedPosition = 0;
      child.completed = false;
      RenderAt(child, 0);
    }
    return;
  }
  if (local > full) local = full;
  // Without this a child that has ended would call its setter and OnUpdate again on every step.
  if (child.started && child.renderedPosition == local) return;
  float before = child.renderedPosition;
  child.renderedPosition = local;
  child.completed = local >= full;
  uint32_t generation = child.generation;
  RenderAt(child, local);
  if (child.generation != generation) return;
  // OnComplete runs when the child crosses its end going forward, not when a rewind passes it.
  if (forward && local >= full && before < full) Fire(child, &TweenRecord::onComplete);
}

void TweenSystem::Finish(TweenRecord& r) {
  uint32_t generation = r.generation;
  r.completed = true;
  Fire(r, &TweenRecord::onComplete);
  if (r.generation == generation && r.autoKill) KillRecord(r, false);
}

void TweenSystem::KillRecord(TweenRecord& r, bool complete) {
  if (!r.inUse || r.dead) return;
  uint32_t generation = r.generation;
  if (complete && !r.completed) {
    float full = FullDuration(r);
    RenderAt(r, std::isinf(full) ? r.duration : full);
    if (r.generation != generation) return;
    r.completed = true;
    Fire(r, &TweenRecord::onComplete);
    if (r.generation != generation) return;
  }
  // Dead and renumbered before onKill runs, so in that callback the handle already reads as
  // inactive and a second kill does nothing. Generation 0 is skipped because it marks an empty
  // handle.
  r.dead = true;
  if (++r.generation == 0) r.generation = 1;
  _dead.push_back(r.self);
  for (auto& item : r.items) {
    TweenRecord& child = _records[item.index];
    if (!child.inUse || child.dead) continue;
    child.dead = true;
    if (++child.generation == 0) child.generation = 1;
    _dead.push_back(child.self);
  }
  Fire(r, &TweenRecord::onKill);
  FlushDead();
}

// Overwriting the record destroys its callbacks and what they captured. The generation is carried
// over, or a stale handle could match the slot's next tween.
void TweenSystem::Release(uint32_t index) {
  TweenRecord& r = _records[index];
  uint32_t generation = r.generation;
  r = TweenRecord{};
  r.self = index;
  r.generation = generation;
}

void TweenSystem::FlushDead() {
  // Kills made inside an update or a fired callback wait until the outermost one has ended, so the
  // loops over _running keep their indices.
  if (_updateDepth > 0 || _dead.empty()) return;
  ++_updateDepth;  // releasing runs destructors of captured state
  std::erase_if(_running, [this](uint32_t i) { return _records[i].dead || _records[i].nested; });
  for (size_t i = 0; i < _dead.size(); ++i) {
    uint32_t index = _dead[i];
    if (!_records[index].inUse) continue;
    Release(index);
    _free.push_back(index);
    --_activeCount;
  }
  _dead.clear();
  --_updateDepth;
}

void TweenSystem::Place(TweenRecord& s, float start, Tween tween) {
  TweenRecord* child = Find(tween);
  if (s.kind != TweenKind::Sequence || !child || child == &s || child->nested || s.started) {
    LogWarning("a tween can join only an unstarted sequence, once");
    return;
  }
  // The sequence needs the span now, so a speed-based child reads its start value here instead of
  // when it first plays.
  if (child->speedBased && !child->captured) Capture(*child);
  child->nested = true;
  child->paused = false;
  start = Seconds(start);
  s.items.push_back({child->self, start});
  s.lastItemStart = start;
  // A child with a delay of 0.5 and two loops of 1 second placed at 3 reaches to 5.5; a sequence
  // already longer keeps its length.
  s.duration = std::max(s.duration, start + child->delay + FullDuration(*child));
}

template <class Filter>
int TweenSystem::KillMatching(bool complete, Filter filter) {
  int killed = 0;
  ++_updateDepth;  // the list stays put while kill callbacks run
  // Only tweens that existed when the call began: one made by a kill callback lives on.
  size_t count = _running.size();
  for (size_t i = 0; i < count; ++i) {
    TweenRecord& r = _records[_running[i]];
    if (r.dead || r.nested || !filter(r)) continue;
    KillRecord(r, complete);
    ++killed;
  }
  --_updateDepth;
  FlushDead();
  return killed;
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
  return KillMatching(complete, [id = target.Id()](const TweenRecord& r) { return r.target == id; });
}

int TweenSystem::KillId(int id, bool complete) {
  return KillMatching(complete, [id](const TweenRecord& r) { return r.hasIntId && r.intId == id; });
}

int TweenSystem::KillId(std::string_view id, bool complete) {
  return KillMatching(complete, [id](const TweenRecord& r) { return !r.stringId.empty() && r.stringId == id; });
}

bool TweenSystem::IsTweening(const Object& target) const {
  ObjectId id = target.Id();
  for (uint32_t index : _running) {
    const TweenRecord& r = _records[index];
    // Paused tweens and completed ones that are kept still count; children of a sequence don't.
    if (!r.dead && !r.nested && r.target == id) return true;
  }
  return false;
}

}  // namespace engine
