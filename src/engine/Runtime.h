#pragma once
// The runtime: one running game. It owns the object table, the world, the scheduler, frame time, the random
// source and the engine systems (tweens, physics, rendering, UI, audio), and runs the frame loop. Everything that
// would otherwise be a static lives here, so a test creates a runtime, runs frames and destroys it.
//
// One runtime is current per thread; the free accessors (Time(), CurrentScheduler(), Weak::Get...) use it.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

class Runtime;

// An engine service with a share of the frame. Systems run in the order they were added.
class System {
 public:
  virtual ~System() = default;
  virtual void OnPhase(FramePhase /*phase*/) {}
  // One fixed physics step of FrameTime::fixedDeltaTime seconds.
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnPause(bool /*paused*/) {}
  // Once, when the runtime quits in order, before the components' quit hooks.
  virtual void OnQuit() {}
};

struct RuntimeOptions {
  uint64_t seed = 1;
  LogSink* log = nullptr;  // null: standard error
  LogLevel logFilter = LogLevel::Info;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this thread. Only valid while one exists.
  static Runtime& Current();
  static bool HasCurrent();

  // Runs one frame of deltaSeconds real time.
  void Step(float deltaSeconds);
  void SetPaused(bool paused);
  bool IsPaused() const { return _paused; }
  // How far the frame has run into the next fixed step, 0..1: the weight for drawing between the last two steps.
  float FixedStepFraction() const { return _time.fixedDeltaTime > 0 ? _fixedAccumulator / _time.fixedDeltaTime : 0; }
  // Calls every component's quit hook once; the caller then destroys the runtime.
  void Quit();
  bool HasQuit() const { return _quit; }

  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    _systems.push_back({std::type_index(typeid(T)), std::move(system)});
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    for (auto& s : _systems)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }
  // The system of type T; it must have been added.
  template <class T>
  T& Get() const {
    T* s = FindSystem<T>();
    if (!s) Missing(typeid(T).name());
    return *s;
  }

  ObjectTable& Objects() { return _objects; }
  World& world() { return *_world; }
  Scheduler& scheduler() { return _scheduler; }
  FrameTime& time() { return _time; }
  Random& random() { return _random; }

  LogSink* logSink() const { return _options.log; }
  void SetLogSink(LogSink* sink) { _options.log = sink; }
  LogLevel logFilter() const { return _options.logFilter; }
  void SetLogFilter(LogLevel level) { _options.logFilter = level; }

  // Failures caught in tasks, handlers and hooks since the last call, for the driver's state.
  std::vector<std::string> TakeFaults() { return std::exchange(_faults, {}); }
  void ReportFault(std::string_view what);

 private:
  [[noreturn]] static void Missing(const char* type);
  void RunPhase(FramePhase phase);

  struct Entry {
    std::type_index type;
    std::unique_ptr<System> system;
  };
  RuntimeOptions _options;
  Runtime* _previous = nullptr;
  ObjectTable _objects;
  Scheduler _scheduler;
  std::unique_ptr<World> _world;
  std::vector<Entry> _systems;
  FrameTime _time;
  Random _random;
  std::vector<std::string> _faults;
  float _fixedAccumulator = 0;
  float _smoothedDelta = 0;
  bool _paused = false;
  bool _quit = false;
};

}  // namespace engine
