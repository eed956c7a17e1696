/*
 * Drives the frame: Step advances the clocks, then RunPhase gives each phase to the world, then to
 * the scheduler's tasks, then to the systems in the order they were added. Fixed steps run between
 * the EarlyUpdate and FixedUpdate phases. A thread-local pointer names the current runtime; the
 * constructor, destructor and Step set it, and the free functions for time, tasks and logging read
 * it. Faults reported by the world and the scheduler gather in one capped list.
 */
#include "engine/Runtime.h"

#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {
thread_local Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeOptions options) : _options(options), _random(options.seed) {
  // Runtimes may nest on a thread: the destructor makes this earlier one current again, so destroy
  // them in reverse order of creation.
  _previous = g_current;
  g_current = this;
  _world = std::make_unique<World>(_objects);
  _world->onFault = [this](std::string_view what) { ReportFault(what); };
  _scheduler.onFault = [this](std::string_view what) { ReportFault(what); };
}

Runtime::~Runtime() {
  // Hooks run during teardown may call Current(), which must name this runtime even if another is
  // current now.
  g_current = this;
  // Objects first (their destroy hooks may still use systems and tasks), then tasks, then systems.
  _world->Clear();
  _scheduler.Clear();
  while (!_systems.empty()) _systems.pop_back();
  _world.reset();
  // Drops tasks scheduled while the systems and the world were being destroyed.
  _scheduler.Clear();
  g_current = _previous;
}

Runtime& Runtime::Current() {
  if (!g_current) throw std::logic_error("no engine runtime is running on this thread");
  return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

void Runtime::Missing(const char* type) {
  throw std::logic_error(std::string("the engine system ") + type + " was not added to the runtime");
}

void Runtime::ReportFault(std::string_view what) {
  // Keeps the first 256 faults until TakeFaults empties the list, so one repeated every frame
  // cannot grow it without end.
  if (_faults.size() < 256) _faults.emplace_back(what);
}

void Runtime::RunPhase(FramePhase phase) {
  switch (phase) {
    case FramePhase::PreUpdate:
      _world->RunStarts();
      break;
    case FramePhase::Update:
      _world->RunUpdates();
      break;
    case FramePhase::LateUpdate:
      _world->RunLateUpdates();
      break;
    case FramePhase::EndOfFrame:
      _world->FlushDestroyed();
      break;
    default:
      break;
  }
  _scheduler.RunPhase(phase, _time);
  // By index, since a system added from OnPhase may reallocate the vector.
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->OnPhase(phase);
}

void Runtime::Step(float deltaSeconds) {
  Runtime* previous = g_current;
  g_current = this;
  if (deltaSeconds < 0) deltaSeconds = 0;
  FrameTime& t = _time;
  t.realtimeSinceStartup += deltaSeconds;
  // The game clocks see a long frame cut short, but realtimeSinceStartup takes it whole: with a
  // maximum of 0.1, a 0.5 s frame adds 0.5 there and 0.1 to unscaledTime.
  t.unscaledDeltaTime = std::min(deltaSeconds, t.maximumDeltaTime);
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  // Moves a fifth of the way to the new delta: from 0.02, a frame of 0.03 gives 0.022. The first
  // frame seeds it.
  _smoothedDelta = t.frameCount == 0 ? t.deltaTime : _smoothedDelta + (t.deltaTime - _smoothedDelta) * 0.2f;
  t.smoothDeltaTime = _smoothedDelta;
  t.time += t.deltaTime;
  t.unscaledTime += t.unscaledDeltaTime;
  ++t.frameCount;

  RunPhase(FramePhase::Initialization);
  RunPhase(FramePhase::EarlyUpdate);
  _fixedAccumulator += t.deltaTime;
  // At most a few steps a frame, so a long frame cannot snowball.
  for (int steps = 0; _fixedAccumulator >= t.fixedDeltaTime && steps < 8; ++steps) {
    _fixedAccumulator -= t.fixedDeltaTime;
    _world->RunFixedUpdates();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->OnFixedStep(t.fixedDeltaTime);
  }
  // Drops the backlog beyond one step, which also keeps FixedStepFraction within 1. With steps of
  // 0.02 and 0.3 accumulated, eight steps leave 0.14, cut to 0.02.
  if (_fixedAccumulator > t.fixedDeltaTime) _fixedAccumulator = t.fixedDeltaTime;
  for (auto phase : {FramePhase::FixedUpdate, FramePhase::PreUpdate, FramePhase::Update, FramePhase::PreLateUpdate,
                     FramePhase::LateUpdate, FramePhase::PostLateUpdate, FramePhase::EndOfFrame})
    RunPhase(phase);
  g_current = previous;
}

void Runtime::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  for (auto& s : _systems) s.system->OnPause(paused);
  _world->BroadcastPause(paused);
}

void Runtime::Quit() {
  if (_quit) return;
  // Set before the hooks run, so a Quit called from one of them returns at once.
  _quit = true;
  // The scene hears of the quit first: what its components settle then (a reward chest still open hands its
  // rewards over) reaches the systems' last steps, such as the final save.
  _world->BroadcastQuit();
  for (auto& s : _systems) s.system->OnQuit();
}

const FrameTime& Time() { return Runtime::Current().time(); }

void SetTimeScale(float scale) { Runtime::Current().time().timeScale = scale < 0 ? 0 : scale; }

Scheduler& CurrentScheduler() { return Runtime::Current().scheduler(); }

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "error";
    case LogLevel::Assert:
      return "assert";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Info:
      return "info";
    case LogLevel::Debug:
      return "debug";
  }
  return "info";
}

void LogMessage(LogLevel level, std::string_view message) {
  if (!g_current) {
    std::fprintf(stderr, "[%.*s] %.*s\n", int(LogLevelName(level).size()), LogLevelName(level).data(),
                 int(message.size()), message.data());
    return;
  }
  // The filter belongs to the current runtime; with none, the branch above prints every level.
  if (int(level) > int(g_current->logFilter())) return;
  if (LogSink* sink = g_current->logSink()) {
    sink->Write(level, message);
  } else {
    std::fprintf(stderr, "[%.*s] %.*s\n", int(LogLevelName(level).size()), LogLevelName(level).data(),
                 int(message.size()), message.data());
  }
}

}  // namespace engine
