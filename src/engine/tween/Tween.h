#pragma once
// Tween handles. A handle is weak (a slot index and a generation): once its tween has finished or been killed,
// every call on it does nothing and the queries read as "not active". Setters return the handle so that options
// chain: TweenMove(box, target, 0.2f).SetEase(Ease::OutQuart).SetToken(levelToken).
//
// Options take effect when the tween starts (after its delay); set them in the frame the tween is made.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenSystem;
namespace detail {
struct TweenRecord;
}

// What happens at the end of each loop but the last.
enum class LoopType : uint8_t {
  Restart,      // jump back to the start
  Yoyo,         // play backwards, then forwards again
  Incremental,  // go on from the end, adding the change again each loop
};

inline constexpr int InfiniteLoops = -1;

class Tween {
 public:
  Tween() = default;

  // True until the tween completes (with auto-kill) or is killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds of one loop, without the delay.
  float Duration() const;
  // Seconds played since the start, loops included, without the delay.
  float Elapsed() const;

  Tween& SetEase(Ease ease);
  // Eases by a curve over 0..1 (its value at 1 should be 1).
  Tween& SetEase(Curve curve);
  Tween& SetDelay(float seconds);
  // count loops (InfiniteLoops for ever); 1 plays once.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // The duration given at creation is a speed in units per second (degrees for rotations).
  Tween& SetSpeedBased(bool speedBased = true);
  Tween& SetId(int id);
  Tween& SetId(std::string_view id);
  Tween& SetTimeKind(TimeKind kind);
  Tween& SetUnscaled() { return SetTimeKind(TimeKind::Unscaled); }
  // The end value is added to the value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  // Plays from the end value to the current value; the end value is applied at once.
  Tween& From();
  // Plays from the given value to the end value; the value is applied at once.
  Tween& From(float value);  // on a vector or colour tween: every component
  Tween& From(Vec2 value);
  Tween& From(Vec3 value);
  Tween& From(Color value);
  Tween& From(Quat value);
  // With auto-kill off, a completed tween stays (paused at its end) until killed, for Restart and Rewind.
  Tween& SetAutoKill(bool autoKill);
  // The tween ends (without completing) when target is destroyed, and never touches it afterwards.
  Tween& SetTarget(const Object& target);
  // The tween ends (without completing) when the token is cancelled.
  Tween& SetToken(CancellationToken token);

  // Callbacks run on the main thread inside the tween update; they may create, kill and destroy anything.
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  // Runs once when the tween goes away, whether completed or killed.
  Tween& OnKill(std::function<void()> callback);

  // Ends the tween; with complete it first jumps to its end and runs OnComplete. Does nothing on a tween nested
  // in a sequence (kill the sequence).
  void Kill(bool complete = false);
  // Jumps to the end at once (as if all loops had played).
  void Complete();
  void Pause();
  void Play();
  // Back to the start (before the delay), paused.
  void Rewind();
  // Back to the start and playing.
  void Restart();
  // Moves to seconds (loops included, delay skipped) and plays or pauses.
  void Goto(float seconds, bool andPlay = false);

  // Ends when the tween completes or is killed (at once for a finished handle). Cancelling token ends the wait
  // with TaskCanceled; the tween goes on.
  Task<> Completion(CancellationToken token = {}) const;

  bool operator==(const Tween&) const = default;
  uint32_t Index() const { return _index; }
  uint32_t Generation() const { return _generation; }
  // The live record behind this handle, or null; for the engine's ready-made tweens.
  detail::TweenRecord* Record() const;

 protected:
  friend class TweenSystem;
  Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
  TweenSystem* System() const;
  Tween& FromPacked(Vec4 value);

  uint32_t _index = 0;
  uint32_t _generation = 0;  // 0: no tween
};

// A timeline of tweens, intervals and callbacks; itself a tween (loops, ease, callbacks, kill). A tween placed in
// a sequence is owned by it: it stops running on its own and plays as the sequence plays.
// Build it in the frame it is made, and set each tween's delay and loops before placing it (they fix its span).
// Endless loops inside a sequence play once.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // Places tween at the current end.
  Sequence& Append(Tween tween);
  // Places tween at the start of the last placed item.
  Sequence& Join(Tween tween);
  // Places tween at seconds from the start.
  Sequence& Insert(float seconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

 private:
  friend class TweenSystem;
  Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

// A tween of any value through a getter and a setter. T is float, Vec2, Vec3, Color or Quat (rotations go the
// short way round). The start value is read when the tween starts.
template <class T>
Tween TweenTo(std::function<T()> getter, std::function<void(T)> setter, std::type_identity_t<T> end, float duration);

// A tween of a float from one value to another, written through setter (no getter needed).
Tween TweenFloat(float from, float to, float duration, std::function<void(float)> setter);

// A tween that only waits duration seconds and runs its callbacks.
Tween TweenDelay(float duration);

// An empty sequence, playing from the next update.
Sequence TweenSequence();

}  // namespace engine
