#pragma once
// The tween system: runs every tween in the Update phase. Tweens live in a pool of slots that grows past its
// capacity only when needed, so a steady frame allocates nothing; callbacks are given when a tween is made.
//
// Add it once: runtime.AddSystem<TweenSystem>(capacity, sequenceCapacity).
#include <deque>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {

enum class TweenKind : uint8_t { Float, Vec2, Vec3, Color, Quat, Progress, Sequence };

struct SequenceItem {
  uint32_t index;
  float start;
};

struct SequenceCallback {
  float time;
  std::function<void()> action;
};

struct TweenRecord {
  uint32_t self = 0;  // this record's slot
  uint32_t generation = 1;
  bool inUse = false;
  bool dead = false;
  TweenKind kind = TweenKind::Float;
  bool nested = false;
  bool paused = false;
  bool captured = false;
  bool started = false;
  bool completed = false;
  bool autoKill = true;
  bool speedBased = false;
  bool relative = false;
  bool fromEnd = false;
  bool hasFromValue = false;
  bool useCurve = false;
  bool hasIntId = false;
  Ease ease = DefaultEase;
  LoopType loopType = LoopType::Restart;
  TimeKind timeKind = TimeKind::Scaled;
  int loops = 1;
  int lastLoop = -1;
  float duration = 0;  // one loop, seconds (a speed until captured when speed based)
  float delay = 0;
  float delayElapsed = 0;
  float position = 0;           // seconds into the loops
  float renderedPosition = -1;  // of a nested tween: where it was last drawn, -1 never
  float sequenceTime = -1;      // of a sequence: the content time last drawn
  Vec4 start{0}, end{0}, authoredEnd{0}, fromValue{0};
  int64_t intId = 0;
  std::string stringId;
  ObjectId target;
  CancellationToken token;
  Curve curve;
  std::function<Vec4()> get;
  std::function<void(Vec4)> set;
  std::function<void()> capture;     // of a progress tween: reads its start state
  std::function<void(float)> apply;  // of a progress tween: draws the eased progress
  std::function<float()> length;     // of a progress tween: distance, for speed-based durations
  std::function<void()> onStart, onUpdate, onComplete, onKill;
  std::vector<SequenceItem> items;
  std::vector<SequenceCallback> callbacks;
  float lastItemStart = 0;
};

}  // namespace detail

class TweenSystem final : public System {
 public:
  explicit TweenSystem(size_t capacity = 200, size_t sequenceCapacity = 50);
  ~TweenSystem() override;

  // Makes room for this many tweens and sequences at once without allocating during play.
  void SetCapacity(size_t capacity, size_t sequenceCapacity);
  size_t Capacity() const { return _records.size(); }
  // Tweens and sequences alive now (nested ones included).
  size_t ActiveCount() const { return _activeCount; }

  // Kill every tween whose target or id is the one given; returns how many. With complete they first
  // jump to their end. Tweens nested in a sequence are left to it.
  int KillTarget(const Object& target, bool complete = false);
  int KillId(int id, bool complete = false);
  int KillId(std::string_view id, bool complete = false);
  bool IsTweening(const Object& target) const;

  // Building blocks for ready-made tweens: a tween whose start is read by capture when it starts and which is drawn
  // by apply(eased progress 0..1). length (optional) gives the distance for speed-based durations.
  Tween CreateProgress(std::function<void()> capture, std::function<void(float)> apply, float duration,
                       std::function<float()> length = {});
  Tween CreateValue(detail::TweenKind kind, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end,
                    float duration);
  Sequence CreateSequence();

  void OnPhase(FramePhase phase) override;

 private:
  friend class Tween;
  friend class Sequence;
  using Record = detail::TweenRecord;

  // The live record behind a handle, or null.
  Record* Find(const Tween& handle);
  const Record* Find(const Tween& handle) const;
  Tween Allocate(detail::TweenKind kind, float duration);
  void Update(const FrameTime& time);
  void Advance(Record& record, float delta);
  void Capture(Record& record);
  void RenderAt(Record& record, float position);
  void RenderValue(Record& record, float t, int loop);
  void RenderSequence(Record& record, float position);
  void WalkSequence(Record& sequence, float time, bool fireCallbacks);
  void RenderChild(Record& child, float local, bool forward);
  void Finish(Record& record);
  void KillRecord(Record& record, bool complete);
  void Release(uint32_t index);
  void FlushDead();
  void Place(Record& sequence, float start, Tween tween);
  template <class Filter>
  int KillMatching(bool complete, Filter filter);
  bool TargetGone(const Record& record) const;
  float FullDuration(const Record& record) const;
  // The loop that position falls in and the progress 0..1 within it, turned for the backward half of a yoyo.
  float LoopAt(const Record& record, float position, int& loop) const;
  void Fire(Record& record, std::function<void()> Record::* callback);

  // A deque, so that records never move while a callback runs.
  std::deque<Record> _records;
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _running;  // top-level tweens in start order
  std::vector<uint32_t> _dead;     // killed, freed after the update
  size_t _activeCount = 0;
  int _updateDepth = 0;
};

// The current runtime's tween system; it must have been added.
TweenSystem& Tweens();

}  // namespace engine
