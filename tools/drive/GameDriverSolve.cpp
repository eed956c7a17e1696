// solve: plays a layout's stored solution with real drags.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Answers.h"
#include "GameDriver.h"
#include "Solution.h"

namespace drive {

namespace {

using nlohmann::ordered_json;

constexpr int FramesPerSecond = 60;
// A finger rests this long at each turn of a path, so that the box it holds (which follows at most a cell a frame
// and is slowed by what it touches) has caught up before it turns.
constexpr int TurnFrames = 10;
// The board has played a move out once nothing on it has changed for this long.
constexpr int RestFrames = 40;
constexpr int PlayLimitFrames = 30 * FramesPerSecond;
constexpr int RestLimitFrames = 20 * FramesPerSecond;

// Buttons that close an introduction, best first; otherwise its first button is taken.
constexpr std::string_view ClosingLabels[] = {"continue", "got it", "ok", "play", "close", "claim", "next"};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsResultPopup(std::string_view name) {
  return name.starts_with("prefab_modal_result") || name.starts_with("prefab_modal_stage_complete");
}

const app::DriverBox* FindBox(const app::DriverState& state, uint32_t uid) {
  if (!state.board) return nullptr;
  for (const app::DriverBox& box : state.board->boxes)
    if (box.uid == uid) return &box;
  return nullptr;
}

std::vector<engine::IVec2> Sorted(std::vector<engine::IVec2> cells) {
  std::sort(cells.begin(), cells.end(),
            [](engine::IVec2 a, engine::IVec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return cells;
}

std::string CellsText(const std::vector<engine::IVec2>& cells) {
  std::string text;
  for (engine::IVec2 cell : cells) text += fmt::format("{}[{}, {}]", text.empty() ? "" : " ", cell.x, cell.y);
  return text.empty() ? "no cell" : text;
}

// What changes on a board while a move plays out: where the boxes are, their cups, the gates' queues.
std::string Snapshot(const app::DriverState& state) {
  if (!state.board) return "no board";
  std::string text;
  for (const app::DriverBox& box : state.board->boxes)
    text += fmt::format("b{}:{}:{}:{}:{};", box.uid, CellsText(box.cells), box.filled, std::lround(box.point.x),
                        std::lround(box.point.y));
  for (const app::DriverGate& gate : state.board->gates)
    text += fmt::format("g{}:{};", gate.cups.size(), fmt::join(gate.cups, ","));
  return text + fmt::format("m{}", state.modals.size());
}

}  // namespace

app::DriverState GameDriver::Observe() {
  app::DriverState state = _target.State();
  _faults.insert(_faults.end(), state.faults.begin(), state.faults.end());
  return state;
}

app::DriverState GameDriver::ObserveBoard() {
  app::DriverState state = _target.BoardState();
  _faults.insert(_faults.end(), state.faults.begin(), state.faults.end());
  return state;
}

bool GameDriver::CloseIntroduction(const app::DriverState& state) {
  if (state.modals.empty() || IsResultPopup(state.modals.back())) return false;
  const std::string& top = state.modals.back();
  const app::DriverButton* chosen = nullptr;
  size_t rank = std::size(ClosingLabels);
  for (const app::DriverButton& button : state.buttons) {
    if (button.id.find(top + "/") == std::string::npos && !button.id.starts_with(top)) continue;
    if (!chosen) chosen = &button;
    std::string label = Lower(button.label), id = Lower(button.id);
    for (size_t i = 0; i < rank; ++i)
      if (label == ClosingLabels[i] || id.ends_with(ClosingLabels[i])) {
        chosen = &button;
        rank = i;
        break;
      }
  }
  if (!chosen) return false;
  Tap(chosen->point);
  return true;
}

bool GameDriver::WaitForPlay(int frameLimit) {
  for (int frame = 0; frame <= frameLimit; ++frame) {
    if (_target.LevelEnd()) return true;
    if (_target.Holds("level", "")) {
      app::DriverState state = Observe();
      if (state.modals.empty()) return true;
      if (CloseIntroduction(state)) continue;
    }
    Frames(1);
  }
  return false;
}

bool GameDriver::WaitForBoardAtRest(int frameLimit) {
  std::string last;
  int still = 0;
  for (int frame = 0; frame <= frameLimit; ++frame) {
    if (_target.LevelEnd()) return true;
    std::string now = Snapshot(ObserveBoard());
    still = now == last ? still + 1 : 0;
    if (still >= RestFrames) return true;
    last = std::move(now);
    Frames(1);
  }
  return false;
}

std::string GameDriver::Solve() {
  _faults.clear();
  auto answer = [this](ordered_json body) {
    body["faults"] = _faults;
    return Answer(body);
  };
  auto fail = [&](const std::string& error) { return answer({{"ok", false}, {"error", error}}); };
  // What the level's start effects did is told with the result: the boxes they cleared, the seconds they added.
  size_t clearedByStart = 0;
  float secondsByStart = 0;
  auto ended = [&](size_t made) {
    return answer({{"ok", true},
                   {"result", *_target.LevelEnd()},
                   {"moves", made},
                   {"start_cleared", clearedByStart},
                   {"start_seconds", std::lround(secondsByStart)}});
  };

  app::DriverState state = Observe();
  if (state.context != "level" || !state.board) return fail("solve needs a level on the screen");
  if (!WaitForPlay(PlayLimitFrames)) return fail("the level did not accept input within 30 seconds");
  if (_target.LevelEnd()) return fail("the level has already ended");
  state = Observe();
  if (!state.board || !state.layout) return fail("the level's board or layout cannot be read");
  // The boxes as the level laid them out, read before the start effects can clear one.
  std::vector<uint32_t> uids;
  for (const app::DriverBox& box : state.board->boxes) uids.push_back(box.uid);
  int startCleared = state.board->cleared;
  float clockBefore = state.board->timeLeft, clockMost = clockBefore;
  // The level's start effects play out first: a rocket they fire drops a box that is being dragged, and the box it
  // clears takes its cups with it, so the stored solution then goes on without that box's moves.
  for (int frame = 0; frame < PlayLimitFrames && state.board && state.board->starting && !_target.LevelEnd(); ++frame) {
    Frames(1);
    state = Observe();
    if (state.board) clockMost = std::max(clockMost, state.board->timeLeft);
  }
  if (!WaitForPlay(PlayLimitFrames)) return fail("the level did not accept input within 30 seconds");
  if (_target.LevelEnd()) return fail("the level has already ended");
  state = Observe();
  if (!state.board) return fail("the level's board cannot be read");
  const app::DriverBoard& fresh = *state.board;
  std::vector<uint32_t> clearedAtStart;
  for (uint32_t uid : uids)
    if (!FindBox(state, uid)) clearedAtStart.push_back(uid);
  if (startCleared > 0 || fresh.cleared != int(clearedAtStart.size()) ||
      std::any_of(fresh.boxes.begin(), fresh.boxes.end(), [](auto& b) { return b.touched; }))
    return fail("solve needs a fresh board: a box has been moved or cleared; replay the level first");
  clearedByStart = clearedAtStart.size();
  secondsByStart = clockMost - clockBefore;

  std::string path = SolutionAssetPath(*state.layout);
  auto text = _target.ReadAsset(path);
  if (!text) return fail(fmt::format("layout {} has no stored solution ({})", *state.layout, path));
  auto solution = ParseSolution(*text);
  if (!solution) return fail(fmt::format("{}: {}", path, solution.Message()));

  const auto& moves = solution.Value().moves;
  for (size_t k = 0; k < moves.size(); ++k) {
    const SolutionMove& move = moves[k];
    engine::IVec2 from = move.path.front(), to = move.path.back();
    std::string name =
        fmt::format("move {} (box {} from [{}, {}] to [{}, {}])", k + 1, move.box, from.x, from.y, to.x, to.y);
    if (size_t(move.box) >= uids.size()) return fail(fmt::format("{}: the level has {} boxes", name, uids.size()));
    if (!WaitForPlay(PlayLimitFrames)) return fail(name + ": the level did not accept input within 30 seconds");
    if (_target.LevelEnd()) return ended(k);
    state = Observe();
    uint32_t uid = uids[size_t(move.box)];
    if (std::find(clearedAtStart.begin(), clearedAtStart.end(), uid) != clearedAtStart.end()) continue;
    const app::DriverBox* box = FindBox(state, uid);
    if (!box) return fail(name + ": the box has left the board");
    if (std::find(box->cells.begin(), box->cells.end(), from) == box->cells.end())
      return fail(fmt::format("{}: the box does not cover [{}, {}]; it stands on {}", name, from.x, from.y,
                              CellsText(box->cells)));
    std::vector<engine::IVec2> expected;
    expected.reserve(box->cells.size());
    for (engine::IVec2 cell : box->cells) expected.push_back(cell + (to - from));
    std::vector<engine::Vec2> points;
    for (engine::IVec2 cell : move.path) {
      auto point = _target.CellPoint(cell);
      if (!point) return fail(fmt::format("{}: [{}, {}] is not on the board", name, cell.x, cell.y));
      points.push_back(*point);
    }
    Drag(points, TurnFrames);
    if (!WaitForBoardAtRest(RestLimitFrames)) return fail(name + ": the board did not come to rest within 20 seconds");
    if (_target.LevelEnd()) return ended(k + 1);
    state = Observe();
    box = FindBox(state, uids[size_t(move.box)]);
    // A box that took its last cup has flown off; any other must stand where the path ends.
    if (box && Sorted(box->cells) != Sorted(expected))
      return fail(fmt::format("{}: the box should stand on {} but stands on {}", name, CellsText(expected),
                              CellsText(box->cells)));
  }
  for (int frame = 0; frame < PlayLimitFrames && !_target.LevelEnd(); ++frame) {
    if (_target.Holds("level", "") && CloseIntroduction(Observe())) continue;
    Frames(1);
  }
  if (!_target.LevelEnd())
    return fail(fmt::format("all {} moves were made, but the level did not end within 30 seconds", moves.size()));
  return ended(moves.size());
}

}  // namespace drive
