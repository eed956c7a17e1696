// The engine's benchmarks. Each reports its time per frame and the heap allocations made in a steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

// A small per-frame behaviour, as a cup bobbing on its track would have.
class Bob : public Component {
 protected:
  void Update() override {
    _phase += Time().deltaTime;
    Vec3 p = transform().LocalPosition();
    p.y = std::sin(_phase) * 0.1f;
    transform().SetLocalPosition(p);
  }

 private:
  float _phase = 0;
};

Task<> WaitForever(float seconds) {
  for (;;) co_await Delay(seconds);
}

Task<> TickForever() {
  for (;;) co_await NextFrame();
}

// 2,000 objects in small trees (a quarter with a behaviour), 500 looping tweens and 200 waiting tasks.
void SteadyFrame(benchmark::State& state) {
  Runtime runtime;
  runtime.AddSystem<TweenSystem>(1250, 50);
  for (int i = 0; i < 100; ++i) {
    auto& root = GameObject::Create("root");
    for (int j = 0; j < 19; ++j) {
      auto& child = GameObject::Create("child", &root);
      if (j % 4 == 0) child.Add<Bob>();
      if (j % 4 == 1 && j != 17)
        TweenScale(child.transform(), 1.2f, 0.5f + float(j) * 0.05f).SetLoops(InfiniteLoops, LoopType::Yoyo);
      if (j == 2) TweenMove(child.transform(), {1, 2, 0}, 1.0f).SetLoops(InfiniteLoops, LoopType::Yoyo);
    }
  }
  for (int i = 0; i < 100; ++i) Spawn(WaitForever(0.5f + float(i) * 0.01f));
  for (int i = 0; i < 100; ++i) Spawn(TickForever());
  for (int i = 0; i < 120; ++i) runtime.Step(1.0f / 60.0f);  // past every first-frame call

  uint64_t before = g_allocations.load();
  uint64_t frames = 0;
  for (auto _ : state) {
    runtime.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["objects"] = double(runtime.world().ObjectCount());
  state.counters["tweens"] = double(runtime.Get<TweenSystem>().ActiveCount());
  state.counters["waiting_tasks"] = double(runtime.scheduler().WaitingCount());
  state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames ? frames : 1);
}
BENCHMARK(SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
