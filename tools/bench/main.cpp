// The engine's and the board's benchmarks. Each reports its time per frame and the heap allocations made in a
// steady frame; the board's also report their draw calls and triangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BoardScene.h"
#include "Figures.h"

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
// The no-throw forms too (the rasteriser's shader compiler uses them): every form that ends in free must start here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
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

double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// The board scenario is built once and shared by its benchmarks; main tears it down before the libraries go.
std::unique_ptr<bench::BoardScene> g_board;
std::string g_boardError;
std::string g_boardShot;
bool g_boardMeshes = false;
int g_boardSamples = -1;  // -1: as the game chooses from the device's memory
int g_boardFrames = 300;  // drawn frames; the logic runs four times as many

bench::BoardScene* Board(benchmark::State& state) {
  if (!g_board && g_boardError.empty()) {
    g_board = bench::BoardScene::Create(g_boardSamples, g_boardError);
    // Past the show-in: the lift tween, the cups' run along their tracks, the first fixed steps.
    if (g_board)
      for (int i = 0; i < 240; ++i) g_board->Step();
  }
  if (!g_board) state.SkipWithError(g_boardError.c_str());
  return g_board.get();
}

void BoardCounters(benchmark::State& state, bench::BoardScene& board) {
  bench::BoardFigures figures = board.Figures();
  state.counters["boxes"] = figures.boxes;
  state.counters["cups"] = figures.cups;
  state.counters["gates"] = figures.gates;
  state.counters["mesh_renderers"] = figures.meshRenderers;
  const RenderStats& stats = board.Render().Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["instances"] = stats.instances;
  state.counters["samples"] = board.Samples();
  state.counters["edge_filter"] = board.Render().EdgeFilter() ? 1 : 0;
}

// A 10x12 board with 30 boxes and 100 cups while a box is dragged: the logic of a frame (input, behaviours,
// physics, tweens, the cups' queues), nothing drawn. The time per iteration is the average logic time of a frame.
void BoardDragLogic(benchmark::State& state) {
  bench::BoardScene* board = Board(state);
  if (!board) return;
  uint64_t before = g_allocations.load();
  uint64_t frames = 0, allocatingFrames = 0;
  for (auto _ : state) {
    uint64_t start = g_allocations.load(std::memory_order_relaxed);
    board->Step();
    allocatingFrames += g_allocations.load(std::memory_order_relaxed) != start;
    ++frames;
  }
  uint64_t allocations = g_allocations.load() - before;
  board->Draw();  // one frame for the draw counts, outside the timing
  BoardCounters(state, *board);
  state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
  state.counters["allocating_frames"] = double(allocatingFrames);
}

// The same frames drawn at 540x960 on the headless context, each waited for: reports the median frame.
void BoardDragFrame(benchmark::State& state) {
  bench::BoardScene* board = Board(state);
  if (!board) return;
  std::vector<double> milliseconds;
  milliseconds.reserve(size_t(state.max_iterations));
  uint64_t before = g_allocations.load();
  uint64_t frames = 0;
  double processStart = ProcessCpuMilliseconds();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    board->Step();
    board->Draw();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++frames;
  }
  uint64_t allocations = g_allocations.load() - before;
  // The work of every thread, the rasteriser's included: steadier than the wall clock on a busy machine.
  state.counters["cpu_ms_per_frame"] = (ProcessCpuMilliseconds() - processStart) / double(frames ? frames : 1);
  BoardCounters(state, *board);
  std::sort(milliseconds.begin(), milliseconds.end());
  if (!milliseconds.empty()) {
    state.counters["median_frame_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p90_frame_ms"] = milliseconds[milliseconds.size() * 9 / 10];
  }
  state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
  state.SetLabel(board->RendererName());
  if (g_boardMeshes) std::fputs(board->MeshReport().c_str(), stderr);
  if (!g_boardShot.empty()) {
    std::string failed = board->Shot(g_boardShot);
    if (!failed.empty()) std::fprintf(stderr, "%s\n", failed.c_str());
  }
}

}  // namespace

// Google Benchmark's own flags and the board's: --board-shot=FILE (a PNG of its last drawn frame), --board-meshes
// (its meshes by triangles, on standard error), --board-samples=N (N anti-aliasing samples and no edge filter
// instead of the game's choice) and --board-frames=N (drawn frames, 300 by default). After the benchmarks come
// the game's speed figures with their targets (Figures.h): --figures-only skips the benchmarks, --no-figures the
// figures, and --figure-runs=N sets how many times each start-up figure is taken (3).
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with(bench::FigureFlag))
      return bench::RunFigureChild(std::string_view(argv[i]).substr(bench::FigureFlag.size()), argc, argv);
  std::optional<std::string> videoDriver;
  if (const char* driver = std::getenv("SDL_VIDEODRIVER")) videoDriver = driver;
  std::vector<char*> arguments;
  bool benchmarks = true, figures = true;
  int figureRuns = 3;
  for (int i = 0; i < argc; ++i) {
    constexpr const char* Shot = "--board-shot=";
    if (std::strncmp(argv[i], Shot, std::strlen(Shot)) == 0)
      g_boardShot = argv[i] + std::strlen(Shot);
    else if (std::strcmp(argv[i], "--board-meshes") == 0)
      g_boardMeshes = true;
    else if (std::strncmp(argv[i], "--board-samples=", 16) == 0)
      g_boardSamples = std::atoi(argv[i] + 16);
    else if (std::strncmp(argv[i], "--board-frames=", 15) == 0)
      g_boardFrames = std::max(std::atoi(argv[i] + 15), 1);
    else if (std::strcmp(argv[i], "--figures-only") == 0)
      benchmarks = false;
    else if (std::strcmp(argv[i], "--no-figures") == 0)
      figures = false;
    else if (std::strncmp(argv[i], "--figure-runs=", 14) == 0)
      figureRuns = std::max(std::atoi(argv[i] + 14), 1);
    else
      arguments.push_back(argv[i]);
  }
  int count = int(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  benchmark::RegisterBenchmark("BoardDragLogic", BoardDragLogic)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(benchmark::IterationCount(g_boardFrames) * 4);
  benchmark::RegisterBenchmark("BoardDragFrame", BoardDragFrame)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(g_boardFrames);
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  if (benchmarks) benchmark::RunSpecifiedBenchmarks();
  g_board.reset();
  benchmark::Shutdown();
  if (figures && bench::PrintFigures(figureRuns, videoDriver) < 0) return 1;
  return 0;
}
