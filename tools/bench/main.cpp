// The engine's benchmarks. Each reports its time per frame and the heap allocations made in a steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/Slices.h"
#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SvgSprites.h"
#include "engine/ui/UiSystem.h"
#include "platform/Assets.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"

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

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A screen of the game's widgets built from the kit: a HUD, a scrolling list of 40 rows (row, picture, label,
// price tag, reward tile) and a dialog on top; 300 widgets or more. Reports the draw calls its canvases take.
void WidgetScreen(benchmark::State& state) {
  platform::RealFileSystem files;
  auto executable = platform::ExecutablePath();
  auto root = platform::FindAssetsFolder(executable.Value(), platform::Environment::Process());
  if (!root) {
    state.SkipWithError(root.Message().c_str());
    return;
  }
  platform::Assets assets(root.Value(), files);
  Runtime runtime;
  auto& ui = runtime.AddSystem<UiSystem>(nullptr, 4096);
  ui.SetScreenSize({1080, 1920});
  ui.AddFont("fredoka", Bytes(assets.Read("fonts/Fredoka-SemiBold.ttf").Value()),
             Bytes(assets.Read("fonts/Fredoka-Bold.ttf").Value()));
  auto pictures = files.List(root.Value() / "svg");
  for (const std::string& name : pictures.Value()) {
    if (!name.ends_with(".svg")) continue;
    std::string key = name.substr(0, name.size() - 4);
    std::string svg = assets.Read("svg/" + name).Value();
    Vec4 border{0};
    if (auto slice = content::FindSlice(key)) border = {slice->left, slice->bottom, slice->right, slice->top};
    static_cast<void>(AddSvgSprite(ui, key, {reinterpret_cast<const uint8_t*>(svg.data()), svg.size()}, 1, border));
  }
  runtime.AddSystem<content::kit::Skin>(ui, ui.FindFont("fredoka"), content::StandardTheme());

  namespace kit = content::kit;
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.Add<Canvas>();
  kit::CounterPill(canvas, {.icon = "heart", .value = "5", .width = 280});
  kit::CounterPill(canvas, {.icon = "coin", .value = "1,250", .width = 360});
  GameObject& list = kit::ScrollList(canvas, {.size = {900, 1200}});
  for (int i = 0; i < 40; ++i) {
    GameObject& row = kit::ListRow(list, {.size = {860, 120}, .highlight = i == 3});
    kit::Picture(row, {.sprite = "trophy", .size = {90, 90}});
    kit::Label(row, {.text = "Player " + std::to_string(i + 1), .box = {300, 0}});
    kit::PriceTag(row, {.price = "$" + std::to_string(i) + ".99", .size = {200, 90}});
    kit::RewardTile(row, {.icon = "coin", .amount = "x" + std::to_string(10 * i)});
  }
  Weak<Button> close;
  kit::Dialog(canvas, {.title = "More Lives", .close = &close},
              {kit::Picture({.sprite = "heart", .size = {210, 210}}), kit::Label({.text = "Next life in 12:34"}),
               kit::Button({.style = kit::ButtonStyle::Pay, .label = "900", .icon = "coin"})});
  std::vector<RectTransform*> widgets;
  canvas.GetAllInChildren(widgets);
  runtime.Step(1.0f / 60.0f);

  uint64_t before = g_allocations.load();
  uint64_t frames = 0;
  for (auto _ : state) {
    runtime.Step(1.0f / 60.0f);
    ui.BuildDrawLists();
    ++frames;
  }
  state.counters["widgets"] = double(widgets.size());
  state.counters["draw_calls"] = double(ui.DrawCommandCount());
  state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames ? frames : 1);
}
BENCHMARK(WidgetScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
