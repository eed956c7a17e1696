#include "Figures.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "platform/Assets.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/GlContext.h"
#include "platform/Signals.h"
#include "platform/Window.h"
#include "ui/navigation/ScreenNavigator.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr platform::PixelSize ScreenSize{540, 960};
// Past the early levels, so that every booster and feature a modal speaks of is unlocked.
constexpr int ModalsLevel = 20;
constexpr double LaunchLimitSeconds = 30;
// The longest any one figure's child may take.
constexpr int ChildLimitSeconds = 300;

// The steady clock is the system's monotonic clock, shared by every process: a child can measure from the moment
// its parent started it.
int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double MillisecondsSince(int64_t nanoseconds) { return double(NowNanoseconds() - nanoseconds) * 1e-6; }

double Elapsed(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's resident memory high-water mark in kB, from the kernel's own account.
long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  return -1;
}

// Processor time of every thread of this process, in seconds.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Emit(const std::string& name, const std::string& value) {
  std::printf("%s=%s\n", name.c_str(), value.c_str());
  std::fflush(stdout);
}

void Emit(const std::string& name, double value) { Emit(name, fmt::format("{:.4f}", value)); }

std::optional<std::string> Argument(int argc, char** argv, std::string_view name) {
  for (int i = 0; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with(name)) return std::string(argv[i] + name.size());
  return std::nullopt;
}

double Percentile(std::vector<double> values, int percent) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * size_t(percent) / 100)];
}

// ---- The child modes ----

// SDL's window and an OpenGL ES context on it, cleared and shown once: what any program pays for a first frame.
int BareWindow(int64_t spawnedAt) {
  auto window = platform::Window::Create({.size = ScreenSize});
  if (!window) {
    Emit("error", window.Message());
    return 1;
  }
  auto gl = platform::GlContext::ForWindow(window.Value()->Native());
  if (!gl) {
    Emit("error", gl.message);
    return 1;
  }
  gl.context->Clear(0.2f, 0.3f, 0.6f);
  gl.context->Swap();
  gl.context->Finish();
  Emit("first_frame_ms", MillisecondsSince(spawnedAt));
  Emit("renderer", gl.context->RendererName());
  Emit("peak_kb", double(PeakKilobytes()));
  return 0;
}

bool Touched(app::GameHost& game, uint32_t uid) {
  app::DriverState state = game.BoardState();
  if (!state.board) return false;
  for (const app::DriverBox& box : state.board->boxes)
    if (box.uid == uid) return box.touched;
  return false;
}

// Whether the level's start effects still play.
bool Starting(app::GameHost& game) {
  app::DriverState state = game.BoardState();
  return state.board && state.board->starting;
}

// The player's program on a fresh data folder: its first frame, the first frame in which a press on a box of
// the first level picks it up, then a few seconds of dragging for the memory's peak.
int GameStart(int64_t spawnedAt, const fs::path& dataFolder) {
  platform::QuitSignals::Install();
  auto host = app::GameHost::Create({.dataFolder = dataFolder, .size = ScreenSize});
  if (!host) {
    Emit("error", host.Message());
    return 1;
  }
  app::GameHost& game = *host.Value();
  game.PlayerFrame();
  game.FinishFrame();
  Emit("first_frame_ms", MillisecondsSince(spawnedAt));

  std::optional<engine::Vec2> held;
  for (int attempt = 0; !held && MillisecondsSince(spawnedAt) < LaunchLimitSeconds * 1e3;) {
    if (!game.PlayerFrame()) break;
    if (!game.Holds("level", "")) continue;
    app::DriverState state = game.BoardState();
    if (!state.modals.empty() || !state.board || state.board->boxes.empty()) continue;
    const app::DriverBox box = state.board->boxes[size_t(attempt++) % state.board->boxes.size()];
    game.PointerDown(box.point);
    game.PlayerFrame();
    game.PointerMove(box.point + engine::Vec2(0, 6));
    game.PlayerFrame();
    if (Touched(game, box.uid)) {
      Emit("drag_ms", MillisecondsSince(spawnedAt));
      held = box.point;
    } else {
      game.PointerUp(box.point);
    }
  }
  if (!held) {
    Emit("error", "no box of the first level could be picked up");
    return 1;
  }
  Emit("level", double(game.State().level.value_or(0)));
  auto start = Clock::now();
  for (int frame = 0; Elapsed(start) < 3000; ++frame) {
    float angle = float(frame) * 0.1f;
    game.PointerMove(*held + engine::Vec2(std::cos(angle), std::sin(angle)) * 30.0f);
    if (!game.PlayerFrame()) break;
  }
  game.PointerUp(*held);
  for (start = Clock::now(); Elapsed(start) < 1000;) game.PlayerFrame();
  Emit("peak_kb", double(PeakKilobytes()));
  game.Quit();
  return 0;
}

// The player's program once started, then sent to the background: the processor time of every thread over a
// few seconds of wall time; the same while it plays, for comparison.
int Paused(const fs::path& dataFolder) {
  platform::QuitSignals::Install();
  auto host = app::GameHost::Create({.dataFolder = dataFolder, .size = ScreenSize});
  if (!host) {
    Emit("error", host.Message());
    return 1;
  }
  app::GameHost& game = *host.Value();
  for (auto start = Clock::now(); !game.Holds("ready", "") && Elapsed(start) < LaunchLimitSeconds * 1e3;)
    game.PlayerFrame();
  if (!game.Holds("ready", "")) {
    Emit("error", "the game did not become ready");
    return 1;
  }
  double cpu = CpuSeconds();
  auto start = Clock::now();
  while (Elapsed(start) < 2000) game.PlayerFrame();
  Emit("running_cpu_percent", (CpuSeconds() - cpu) / (Elapsed(start) * 1e-3) * 100);

  game.SendToBackground();
  std::atomic<int> frames{0};
  std::atomic<bool> measuring{false};
  std::thread watch([&] {
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the pausing frame and the audio's fade settle first
    double before = CpuSeconds();
    auto from = Clock::now();
    frames = 0;
    measuring = true;
    std::this_thread::sleep_for(std::chrono::seconds(4));
    measuring = false;
    double seconds = Elapsed(from) * 1e-3;
    Emit("paused_cpu_percent", (CpuSeconds() - before) / seconds * 100);
    Emit("paused_seconds", seconds);
    Emit("paused_frames", double(frames.load()));
    std::raise(SIGTERM);  // the game's own quit path
  });
  while (game.PlayerFrame())
    if (measuring) ++frames;
  watch.join();
  game.Quit();
  return 0;
}

struct Layout {
  std::string key;
  int level = 0;
  int width = 0, height = 0;
  size_t boxes = 0;
};

// The biggest board among the shipped level files: the most cells, then the most boxes.
std::optional<Layout> LargestLayout(std::string& error) {
  platform::RealFileSystem files;
  auto executable = platform::ExecutablePath();
  if (!executable) return error = executable.Message(), std::nullopt;
  auto root = platform::FindAssetsFolder(executable.Value(), platform::Environment::Process());
  if (!root) return error = root.Message(), std::nullopt;
  platform::Assets assets(root.Value(), files);
  auto settingsText = assets.Read("config/build_settings.json");
  if (!settingsText) return error = settingsText.Message(), std::nullopt;
  auto settings = data::ParseBuildSettings(settingsText.Value());
  if (!settings) return error = settings.Message(), std::nullopt;
  data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
  auto names = files.List(root.Value() / "levels");
  if (!names) return error = names.Message(), std::nullopt;
  std::optional<Layout> best;
  for (const std::string& name : names.Value()) {
    if (!name.ends_with(".json")) continue;
    std::string key = name.substr(0, name.size() - 5);
    auto level = library.Load(key);
    if (!level) continue;
    Layout layout{key, level.Value().levelIndex, level.Value().decryptedGridWidth, level.Value().decryptedGridHeight,
                  level.Value().blocksData.size()};
    auto size = [](const Layout& l) { return std::pair{l.width * l.height, l.boxes}; };
    if (!best || size(layout) > size(*best)) best = layout;
  }
  if (!best) error = "no level file could be read";
  return best;
}

// Brings a game started at home into its level as a player would: the menu's offers closed by their own ways
// out, then Play, on the menu and on the pre-level modal. False when the level was not reached.
bool ReachLevel(app::GameHost& game, drive::GameDriver& driver) {
  for (int tries = 0; tries < 60; ++tries) {
    if (game.Holds("level", "")) return driver.WaitForPlay(60 * 30);
    app::DriverState state = game.State();
    const app::DriverButton* chosen = nullptr;
    for (const app::DriverButton& button : state.buttons) {
      // The pre-level modal is the way in, not an offer.
      bool ownsIt = !state.modals.empty() && state.modals.back() != "prefab_modal_game_prepare" &&
                    button.id.find(state.modals.back() + "/") != std::string::npos;
      if (ownsIt && (button.id.ends_with("/close") || button.id.ends_with("/no_thanks"))) {
        chosen = &button;
        break;
      }
      if (button.id.ends_with("/play") || button.label == "Play") chosen = &button;
    }
    if (chosen) driver.Execute(fmt::format("tap {} {}", chosen->point.x, chosen->point.y));
    driver.Execute("wait 0.5");
  }
  return false;
}

// The largest board in the real game, with a box held and moved to and fro: the logic of each frame alone, then
// whole frames drawn and finished at 540x960.
int LargestBoard(const fs::path& dataFolder) {
  std::string error;
  std::optional<Layout> layout = LargestLayout(error);
  if (!layout) {
    Emit("error", error);
    return 1;
  }
  Emit("largest", fmt::format("{} ({}x{} cells, {} boxes)", layout->key, layout->width, layout->height, layout->boxes));
  auto host = app::GameHost::Create(
      {.dataFolder = dataFolder, .size = ScreenSize, .headless = true, .startLevel = layout->level});
  if (!host) {
    Emit("error", host.Message());
    return 1;
  }
  app::GameHost& game = *host.Value();
  drive::GameDriver driver(game);
  driver.Execute("until ready");
  if (!ReachLevel(game, driver)) {
    Emit("error", "the level did not accept input");
    return 1;
  }
  app::DriverState state = game.State();
  if (!state.board || state.board->boxes.empty()) {
    Emit("error", "the level has no board");
    return 1;
  }
  const app::DriverBoard& board = *state.board;
  Emit("played",
       fmt::format("level {} layout {}, {}x{} with the frame, {} boxes, {} gates", state.level.value_or(0),
                   state.layout.value_or(0), board.width, board.height, board.boxes.size(), board.gates.size()));
  auto box = std::find_if(board.boxes.begin(), board.boxes.end(), [](const app::DriverBox& b) {
    return !b.fixed && b.ice == 0 && b.locked == 0 && b.screws == 0 && !b.group;
  });
  if (box == board.boxes.end()) box = board.boxes.begin();
  for (int i = 0; i < 60 * 10 && Starting(game); ++i) game.RunFrame();
  engine::Vec2 at = game.CellPoint(box->cells.front()).value_or(box->point);
  float reach = board.cell * 0.6f;
  game.PointerDown(at);
  game.RunFrame();
  int frame = 0;
  auto step = [&] {
    float angle = float(frame++) * 0.08f;
    game.PointerMove(at + engine::Vec2(std::cos(angle), std::sin(angle)) * reach);
    game.RunFrame();
  };
  for (int i = 0; i < 60; ++i) step();
  Emit("held", fmt::format("box {} ({}, {} cells) picked up: {}", box->uid, box->shape, box->cells.size(),
                           Touched(game, box->uid) ? "yes" : "no"));
  std::vector<double> logic, drawn;
  for (int i = 0; i < 1200; ++i) {
    auto start = Clock::now();
    step();
    logic.push_back(Elapsed(start));
  }
  double cpu = CpuSeconds();
  for (int i = 0; i < 240; ++i) {
    auto start = Clock::now();
    step();
    game.DrawFrame();
    drawn.push_back(Elapsed(start));
  }
  // The rasteriser's threads included: what a frame costs the machine, whatever else keeps its cores busy.
  Emit("frame_cpu_ms", (CpuSeconds() - cpu) * 1e3 / double(drawn.size()));
  game.PointerUp(at);
  Emit("logic_median_ms", Percentile(logic, 50));
  Emit("logic_p90_ms", Percentile(logic, 90));
  Emit("frame_median_ms", Percentile(drawn, 50));
  Emit("frame_p90_ms", Percentile(drawn, 90));
  game.Quit();
  return 0;
}

// Every modal the game registers, each opened alone from a settled menu: the logic from the call until it is
// up, and the first frame that shows it drawn and finished (its text and pictures rasterised).
int Modals(const fs::path& dataFolder) {
  auto host = app::GameHost::Create(
      {.dataFolder = dataFolder, .size = ScreenSize, .headless = true, .startLevel = ModalsLevel});
  if (!host) {
    Emit("error", host.Message());
    return 1;
  }
  app::GameHost& game = *host.Value();
  drive::GameDriver driver(game);
  driver.Execute("until ready");
  driver.Execute("wait 3");
  auto settle = [&] {
    ui::ScreenNavigator::Instance().PopAllModals();
    driver.Execute("wait 1");
  };
  settle();
  game.DrawFrame();
  std::vector<double> steady;
  for (int i = 0; i < 30; ++i) {
    auto start = Clock::now();
    game.RunFrame();
    game.DrawFrame();
    steady.push_back(Elapsed(start));
  }
  Emit("steady_frame_ms", Percentile(steady, 50));
  for (const std::string& key : game.TemplateKeys("prefab_modal_")) {
    settle();
    game.DrawFrame();
    // As the driver's open does: the navigator's push, and frames until it has finished. Its first frames, where
    // it is built, laid out and its letters and pictures rasterised, are each drawn and finished: the dearest of
    // them is what the opening costs; the later frames of its show-in are ordinary frames.
    constexpr int DrawnFrames = 3;
    std::string failed;
    double dearest = 0, dearestLogic = 0, logicAll = 0;
    int frames = 0;
    try {
      // The push runs up to its first wait at once, which may build the modal: that belongs to the first frame,
      // as a tap's does in the game.
      auto called = Clock::now();
      engine::Task<> push = ui::ScreenNavigator::Instance().LoadSingleModal({.key = key});
      double inCall = Elapsed(called);
      for (; frames < 180 && !push.IsDone(); ++frames) {
        auto start = Clock::now();
        game.RunFrame();
        double before = frames == 0 ? inCall : 0;
        double logic = Elapsed(start) + before;
        logicAll += logic;
        if (frames >= DrawnFrames) continue;
        game.DrawFrame();
        if (double whole = Elapsed(start) + before; whole > dearest) dearest = whole, dearestLogic = logic;
      }
      if (!push.IsDone())
        failed = "did not open within 3 seconds";
      else
        push.Result();
    } catch (const std::exception& e) {
      failed = e.what();
    }
    if (!failed.empty())
      Emit("failed." + key, failed);
    else
      Emit("modal." + key, fmt::format("{:.3f} {:.3f} {} {:.3f}", dearest, dearestLogic, frames, logicAll));
  }
  game.Quit();
  return 0;
}

// ---- The parent ----

struct ChildRun {
  std::map<std::string, std::string> values;
  int status = -1;
  std::string log;  // its standard error

  bool Ok() const { return status == 0 && !values.contains("error"); }
  double Number(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? -1 : std::atof(found->second.c_str());
  }
  std::string Failure() const {
    if (auto found = values.find("error"); found != values.end()) return found->second;
    std::string tail = log.size() > 400 ? log.substr(log.size() - 400) : log;
    return fmt::format("exited with {}: {}", status, tail);
  }
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts this program in a child mode and collects what it prints.
ChildRun RunChild(const fs::path& self, const std::string& mode, std::vector<std::string> arguments,
                  const fs::path& errorLog) {
  ChildRun run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  int64_t spawnedAt = NowNanoseconds();
  arguments.insert(arguments.begin(),
                   {self.string(), std::string(FigureFlag) + mode, "--spawned-at=" + std::to_string(spawnedAt)});
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::string errorPath = errorLog.string();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (error >= 0) dup2(error, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  // A child that stops answering (a window left waiting for the focus, say) is ended, and its run counts as failed.
  const auto deadline = Clock::now() + std::chrono::seconds(ChildLimitSeconds);
  bool late = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{.fd = out[0], .events = POLLIN, .revents = 0};
    int polled = left > 0 ? poll(&ready, 1, int(left)) : 0;
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) break;
    if (polled == 0) {
      late = true;
      if (pid > 0) kill(pid, SIGKILL);
      break;
    }
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, size_t(n));
  }
  close(out[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  if (late) text += fmt::format("error=it did not finish within {} s\n", ChildLimitSeconds);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (size_t equals = line.find('='); equals != std::string::npos)
      run.values[line.substr(0, equals)] = line.substr(equals + 1);
    at = end + 1;
  }
  run.log = ReadAll(errorLog);
  return run;
}

// A virtual display of the figures' own for the windowed runs, so that no other program's window takes the focus
// from the game, which pauses without it as on a phone; its process id, or 0 when Xvfb cannot start one and the
// runs use the display there is.
pid_t StartVirtualDisplay(std::string& note) {
  bool shared = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  int ready[2];
  if (pipe(ready) != 0) return 0;
  std::string fd = std::to_string(ready[1]);
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1080x1920x24", "-nolisten", "tcp", nullptr);
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  char c;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) {
    if (pid > 0) waitpid(pid, nullptr, 0);
    if (!shared) note = "no display, and Xvfb could not start one";
    return 0;
  }
  unsetenv("WAYLAND_DISPLAY");
  setenv("DISPLAY", (":" + number).c_str(), 1);
  note = "on a virtual display (Xvfb :" + number + ")";
  return pid;
}

double Median(std::vector<double> values) { return Percentile(std::move(values), 50); }

struct Line {
  std::string name, measured, target;
  std::optional<bool> met;  // none: not measured
};

}  // namespace

int RunFigureChild(std::string_view mode, int argc, char** argv) {
  int64_t spawnedAt = std::atoll(Argument(argc, argv, "--spawned-at=").value_or("0").c_str());
  fs::path dataFolder = Argument(argc, argv, "--data-dir=").value_or("");
  if (mode == "bare") return BareWindow(spawnedAt);
  if (mode == "game") return GameStart(spawnedAt, dataFolder);
  if (mode == "paused") return Paused(dataFolder);
  if (mode == "board") return LargestBoard(dataFolder);
  if (mode == "modals") return Modals(dataFolder);
  std::fprintf(stderr, "vantorel-bench: no figure mode %.*s\n", int(mode.size()), mode.data());
  return 2;
}

int PrintFigures(int runs, const std::optional<std::string>& videoDriver) {
  if (videoDriver)
    setenv("SDL_VIDEODRIVER", videoDriver->c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  // The rasteriser every machine has, so that the figures compare across machines.
  if (!std::getenv("LIBGL_ALWAYS_SOFTWARE")) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  auto self = platform::ExecutablePath();
  if (!self) {
    std::fprintf(stderr, "vantorel-bench: %s\n", self.Message().c_str());
    return -1;
  }
  std::string displayNote = "on this display";
  pid_t display = StartVirtualDisplay(displayNote);
  const char* tmp = std::getenv("TEST_TMPDIR");
  std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "vantorel-figures-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "vantorel-bench: cannot make a folder for the figures' data\n");
    return -1;
  }
  fs::path work = pattern;
  int folders = 0;
  auto child = [&](const std::string& mode) {
    fs::path folder = work / fmt::format("{}-{}", mode, ++folders);
    std::fprintf(stderr, "figures: %s run %d\n", mode.c_str(), folders);
    return RunChild(self.Value(), mode, {"--data-dir=" + folder.string()},
                    work / fmt::format("{}-{}.log", mode, folders));
  };

  std::vector<Line> lines;
  std::string renderer = "?";
  std::vector<ChildRun> bare, game;
  for (int i = 0; i < runs; ++i) {  // taken in turns, so that a busy moment of the machine falls on both
    bare.push_back(child("bare"));
    game.push_back(child("game"));
  }
  auto collect = [](const std::vector<ChildRun>& all, const std::string& name, std::string& failure) {
    std::vector<double> values;
    for (const ChildRun& run : all)
      if (run.Ok())
        values.push_back(run.Number(name));
      else
        failure = run.Failure();
    return values;
  };
  std::string bareFailure, gameFailure;
  std::vector<double> bareFirst = collect(bare, "first_frame_ms", bareFailure);
  std::vector<double> gameFirst = collect(game, "first_frame_ms", gameFailure);
  std::vector<double> barePeak = collect(bare, "peak_kb", bareFailure);
  std::vector<double> gamePeak = collect(game, "peak_kb", gameFailure);
  std::vector<double> drags = collect(game, "drag_ms", gameFailure);
  for (const ChildRun& run : bare)
    if (run.values.contains("renderer")) renderer = run.values.at("renderer");
  auto ratioLine = [&](const std::string& name, const std::vector<double>& ours, const std::vector<double>& theirs,
                       double scale, const char* unit, double target) {
    if (ours.empty() || theirs.empty()) {
      lines.push_back({name, "not measured: " + (ours.empty() ? gameFailure : bareFailure),
                       fmt::format("within {}x", target), std::nullopt});
      return;
    }
    double a = Median(ours) * scale, b = Median(theirs) * scale;
    lines.push_back({name, fmt::format("game {:.1f} {}, bare window {:.1f} {}: {:.2f}x", a, unit, b, unit, a / b),
                     fmt::format("within {}x", target), a / b <= target});
  };
  ratioLine("1. time to the first frame", gameFirst, bareFirst, 1, "ms", 2);
  if (drags.empty())
    lines.push_back({"2. launch to a draggable board", "not measured: " + gameFailure, "2 s", std::nullopt});
  else
    lines.push_back({"2. launch to a draggable board",
                     fmt::format("{:.2f} s (level 1, a fresh data folder; slowest run {:.2f} s)", Median(drags) / 1e3,
                                 *std::max_element(drags.begin(), drags.end()) / 1e3),
                     "2 s", Median(drags) <= 2000});
  ratioLine("3. peak memory (VmHWM)", gamePeak, barePeak, 1.0 / 1024, "MB", 2.5);

  ChildRun board = child("board");
  if (!board.Ok()) {
    lines.push_back({"4. logic a frame, largest board", "not measured: " + board.Failure(), "0.25 ms", std::nullopt});
    lines.push_back({"5. a drawn frame", "not measured: " + board.Failure(), "16 ms", std::nullopt});
  } else {
    double logic = board.Number("logic_median_ms"), frame = board.Number("frame_median_ms");
    lines.push_back({"4. logic a frame, largest board",
                     fmt::format("median {:.3f} ms, p90 {:.3f} ms; {}: {}, a box dragged", logic,
                                 board.Number("logic_p90_ms"), board.values["largest"], board.values["played"]),
                     "0.25 ms", logic <= 0.25});
    lines.push_back({"5. a drawn frame",
                     fmt::format("median {:.2f} ms, p90 {:.2f} ms (the same board, logic and drawing, finished; "
                                 "{:.1f} ms of processor time a frame over all threads)",
                                 frame, board.Number("frame_p90_ms"), board.Number("frame_cpu_ms")),
                     "16 ms", frame <= 16});
  }

  ChildRun modals = child("modals");
  if (!modals.Ok()) {
    lines.push_back({"6. opening a modal", "not measured: " + modals.Failure(), "30 ms", std::nullopt});
  } else {
    std::vector<std::pair<double, std::string>> costs;
    std::map<std::string, double> logicOf;
    std::vector<std::string> failed;
    for (const auto& [name, value] : modals.values) {
      if (name.starts_with("modal.")) {
        costs.push_back({std::atof(value.c_str()), name.substr(6)});
        logicOf[name.substr(6)] = std::atof(value.substr(value.find(' ') + 1).c_str());
      }
      if (name.starts_with("failed.")) failed.push_back(name.substr(7) + " (" + value + ")");
    }
    std::sort(costs.rbegin(), costs.rend());
    std::string worst;
    for (size_t i = 0; i < std::min<size_t>(5, costs.size()); ++i)
      worst += fmt::format("{}{} {:.1f} (logic {:.1f})", i ? ", " : "", costs[i].second, costs[i].first,
                           logicOf[costs[i].second]);
    std::string measured =
        costs.empty() ? "no modal opened"
                      : fmt::format(
                            "the dearest frame of each opening, logic and drawing: max {:.1f} ms of {} modals; "
                            "worst: {}; a steady drawn frame of the menu is {:.1f} ms",
                            costs.front().first, costs.size(), worst, modals.Number("steady_frame_ms"));
    for (const std::string& f : failed) measured += "; did not open: " + f;
    lines.push_back({"6. opening a modal", measured, "30 ms",
                     costs.empty() ? std::nullopt : std::optional<bool>(costs.front().first <= 30)});
  }

  ChildRun paused = child("paused");
  if (!paused.Ok())
    lines.push_back({"7. paused, processor use", "not measured: " + paused.Failure(), "under 1%", std::nullopt});
  else
    lines.push_back({"7. paused, processor use",
                     fmt::format("{:.2f}% of a core over {:.1f} s, {} frames run (playing: {:.1f}%)",
                                 paused.Number("paused_cpu_percent"), paused.Number("paused_seconds"),
                                 int(paused.Number("paused_frames")), paused.Number("running_cpu_percent")),
                     "under 1%", paused.Number("paused_cpu_percent") < 1});

  if (display > 0) {
    kill(display, SIGTERM);
    waitpid(display, nullptr, 0);
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);

  std::printf("\nFigures of the real game at %dx%d, %s, renderer %s; start-up figures are medians of %d runs\n",
              ScreenSize.width, ScreenSize.height, displayNote.c_str(), renderer.c_str(), runs);
  int missed = 0;
  bool unmeasured = false;
  for (const Line& line : lines) {
    const char* verdict = !line.met ? "NOT MEASURED" : *line.met ? "met" : "MISSED";
    if (line.met && !*line.met) ++missed;
    if (!line.met) unmeasured = true;
    std::printf("  %-34s %-7s target %-11s %s\n", line.name.c_str(), verdict, line.target.c_str(),
                line.measured.c_str());
  }
  std::fflush(stdout);
  return unmeasured ? -1 : missed;
}

}  // namespace bench
