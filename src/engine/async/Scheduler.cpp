/*
 * Resumes suspended coroutines phase by phase and destroys detached frames once they end or their
 * owner is cancelled. RunPhase makes the due calls first when the phase is Update, then resumes
 * the ready wait nodes. Resumed code may finish tasks, cancel tokens or add waits, so _resumeDepth
 * counts the resumes under way and Reap is held back until it is zero. WhenAny and Timeout are
 * coroutines built on the same waits.
 */
#include "engine/async/Scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace detail {

struct DetachedTask {
  Scheduler* scheduler = nullptr;
  std::coroutine_handle<> handle;
  PromiseBase* promise = nullptr;
  Subscription ownerGone;
  bool finished = false;
  bool cancelled = false;
};

// Reached from a task's final suspension, while its frame is still being run. Marking the record
// leaves the destruction to the loop that resumed it.
void OnDetachedFinished(DetachedTask* record) noexcept {
  record->finished = true;
  record->scheduler->RequestReap();
}

}  // namespace detail

namespace {
std::string Describe(const std::exception_ptr& failure) {
  try {
    // TaskCanceled must be caught before std::exception, its base, or a cancellation would be
    // reported as a failure.
    std::rethrow_exception(failure);
  } catch (const TaskCanceled&) {
    return {};
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  // Destroying a frame may spawn or end other tasks; keep going until none is left.
  while (!_detached.empty()) {
    auto records = std::move(_detached);
    _detached.clear();
    for (auto& r : records) r->handle.destroy();
  }
  _calls.clear();
}

void Scheduler::Adopt(std::coroutine_handle<> handle, detail::PromiseBase& promise, const CancellationToken& owner) {
  auto record = std::make_unique<detail::DetachedTask>();
  record->scheduler = this;
  record->handle = handle;
  record->promise = &promise;
  promise.detached = record.get();
  // The cancel callback keeps this pointer. The vector holds unique_ptrs, so growth and compaction
  // move the owners but not the records.
  detail::DetachedTask* raw = record.get();
  _detached.push_back(std::move(record));
  if (owner.CanBeCancelled()) {
    raw->ownerGone = owner.OnCancel([this, raw] {
      raw->cancelled = true;
      RequestReap();
    });
  }
}

void Scheduler::ReportFinished(const std::exception_ptr& failure) {
  if (!failure) return;
  std::string what = Describe(failure);
  if (what.empty()) return;  // cancelled
  LogError("A task failed: {}", what);
  if (onFault) onFault(what);
}

void Scheduler::RequestReap() {
  _reapRequested = true;
  if (_resumeDepth == 0) Reap();
}

void Scheduler::Reap() {
  while (_reapRequested) {
    _reapRequested = false;
    // Take the ended records out first: destroying a frame may add or end others.
    std::vector<std::unique_ptr<detail::DetachedTask>> ended;
    size_t kept = 0;
    for (auto& r : _detached) {
      if (r->finished || r->cancelled) {
        ended.push_back(std::move(r));
      } else {
        // With A ended, B running and C ended, B moves to slot 0 and the resize leaves one entry.
        _detached[kept++] = std::move(r);
      }
    }
    _detached.resize(kept);
    for (auto& r : ended) {
      // The exception is held by the promise inside the frame, so it is copied out before destroy.
      // A record that was only cancelled has no failure to report.
      std::exception_ptr failure = r->finished ? r->promise->exception : nullptr;
      r->ownerGone.Reset();
      r->handle.destroy();
      ReportFinished(failure);
    }
  }
}

void Scheduler::Enqueue(FramePhase phase, detail::WaitNode& node) { node.InsertBefore(_lists[size_t(phase)]); }

void Scheduler::RunPhase(FramePhase phase, const FrameTime& time) {
  _time = time;
  if (phase == FramePhase::Update) RunCalls(time);
  detail::ListHead& list = _lists[size_t(phase)];
  detail::ListHead pending;
  // Waits added while this phase runs belong to its next turn.
  if (!list.Empty()) {
    // Splices the whole list onto the local head in constant time. Nodes stay linked, so a wait
    // whose frame is destroyed during the phase still unlinks itself from pending.
    pending.prev = list.prev;
    pending.next = list.next;
    list.next->prev = &pending;
    list.prev->next = &pending;
    list.prev = list.next = &list;
  }
  while (!pending.Empty()) {
    detail::WaitNode* node = pending.next;
    if (!node->Ready(time)) {
      node->InsertBefore(list);
      continue;
    }
    node->Unlink();
    ++_resumeDepth;
    node->handle.resume();  // the node may be gone after this
    --_resumeDepth;
    if (_reapRequested && _resumeDepth == 0) Reap();
  }
}

uint64_t Scheduler::Invoke(float delay, std::function<void()> action, CancellationToken owner, TimeKind kind) {
  uint64_t id = ++_nextCallId;
  // Counted from the time of the last RunPhase: at 10.0 with a delay of 0.5, the call is due in
  // the first Update at 10.5 or later.
  _calls.push_back({id, _time.Now(kind) + delay, kind, std::move(action), std::move(owner)});
  return id;
}

void Scheduler::CancelCall(uint64_t id) {
  // Only the action is emptied, since erasing would shift entries while RunCalls may be walking
  // _dueCalls. RunCalls passes over emptied entries.
  for (auto& c : _calls)
    if (c.id == id) c.action = nullptr;
  for (auto& c : _dueCalls)
    if (c.id == id) c.action = nullptr;
}

void Scheduler::RunCalls(const FrameTime& time) {
  if (_calls.empty()) return;
  // Move the due calls out first: a call may add or cancel others.
  size_t kept = 0;
  for (auto& c : _calls) {
    if (!c.action) continue;
    if (time.Now(c.kind) >= c.wakeAt) {
      _dueCalls.push_back(std::move(c));
    } else {
      // Moving a std::function onto itself may lose its target, so an entry already in place is
      // left alone.
      if (&_calls[kept] != &c) _calls[kept] = std::move(c);
      ++kept;
    }
  }
  _calls.resize(kept);
  for (size_t i = 0; i < _dueCalls.size(); ++i) {
    if (!_dueCalls[i].action || _dueCalls[i].owner.IsCancelled()) continue;
    // Moved out so that an action cancelling its own id does not destroy itself while it runs.
    auto action = std::move(_dueCalls[i].action);
    try {
      ++_resumeDepth;
      action();
      --_resumeDepth;
    } catch (const std::exception& e) {
      --_resumeDepth;
      LogError("A delayed call failed: {}", e.what());
      if (onFault) onFault(e.what());
    }
    if (_reapRequested && _resumeDepth == 0) Reap();
  }
  _dueCalls.clear();
}

size_t Scheduler::DetachedCount() const { return _detached.size(); }

size_t Scheduler::WaitingCount() const {
  size_t n = 0;
  for (auto& list : _lists)
    for (const detail::WaitNode* p = list.next; p != &list; p = p->next) ++n;
  return n;
}

detail::WaitAwaiter<detail::FrameNode> Yield(FramePhase phase, CancellationToken token) {
  // Any frame meets a minimum of 0. Called in an earlier phase of frame 7, this resumes in frame
  // 7, where NextFrame waits for 8.
  return {phase, std::move(token), uint64_t(0)};
}

detail::WaitAwaiter<detail::FrameNode> NextFrame(FramePhase phase, CancellationToken token) {
  return {phase, std::move(token), Time().frameCount + 1};
}

detail::WaitAwaiter<detail::DelayNode> Delay(float seconds, TimeKind kind, CancellationToken token) {
  return {FramePhase::Update, std::move(token), Time().Now(kind) + seconds, kind, seconds};
}

detail::WaitAwaiter<detail::ConditionNode> WaitUntil(std::function<bool()> condition, CancellationToken token,
                                                     FramePhase phase) {
  return {phase, std::move(token), std::move(condition), true};
}

detail::WaitAwaiter<detail::ConditionNode> WaitWhile(std::function<bool()> condition, CancellationToken token,
                                                     FramePhase phase) {
  return {phase, std::move(token), std::move(condition), false};
}

namespace {
bool AnyDone(const std::vector<Task<>>& tasks) {
  for (auto& t : tasks)
    if (t.IsDone()) return true;
  return false;
}
Task<> MarkWhenDone(Task<> work, std::shared_ptr<bool> done) {
  co_await std::move(work);
  *done = true;
}
}  // namespace

// If several tasks are done at the same check, the lowest index wins, and Result rethrows if that
// one failed. The others die with the tasks parameter when this coroutine's frame is destroyed.
Task<size_t> WhenAny(std::vector<Task<>> tasks) {
  if (tasks.empty()) co_return 0;
  if (!AnyDone(tasks)) co_await WaitUntil([&tasks] { return AnyDone(tasks); });
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (!tasks[i].IsDone()) continue;
    tasks[i].Result();
    co_return i;
  }
  co_return 0;
}

Task<bool> Timeout(Task<> work, float seconds, CancellationToken owner, TimeKind kind) {
  if (work.IsDone()) {
    work.Result();
    co_return true;
  }
  // Shared because the work may outlive this frame once time has run out.
  auto done = std::make_shared<bool>(false);
  Spawn(MarkWhenDone(std::move(work), done), owner);
  float end = Time().Now(kind) + seconds;
  co_await WaitUntil([done, end, kind] { return *done || Time().Now(kind) >= end; });
  co_return *done;
}

}  // namespace engine
