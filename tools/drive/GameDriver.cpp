/*
 * Carries out text commands on a game and answers each with one line of JSON. Execute splits the
 * line into words, turns them into pointer events, clock changes or queries on _target, and the
 * JSON builders shape what the game reports. Input commands run game frames themselves through
 * Frames, which also keeps the _frames count, so the answer comes after the game has had a frame
 * to see the input. Bad numbers and lacking arguments are thrown as exceptions and become failure
 * answers in Execute. Both quit and kill set _finished, but kill does so without telling the
 * target to quit.
 */
#include "GameDriver.h"

#include "Answers.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <variant>
#include <vector>

namespace drive {

namespace {

using nlohmann::ordered_json;
// Converts the seconds of a command into frames and back: "wait 0.5" runs 30 frames.
constexpr float FrameSeconds = 1.0f / 60.0f;
// A finger crosses a phone screen in about a third of a second.
constexpr float FingerPixelsPerFrame = 36.0f;
// How long a tap on a button by name waits for it to settle: three seconds.
constexpr int SettleFrameLimit = 180;

// The words are views into the line, so they last only as long as its text does. A run of
// separators gives no empty word, and a carriage return counts as one, so a line ending in CR LF
// leaves nothing stuck to its last word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

double Number(std::string_view word) {
  double value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "12px" is refused. from_chars also reads "inf" and "nan",
  // which must not reach the frame counts and coordinates computed from the result.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    throw std::invalid_argument("not a number: " + std::string(word));
  return value;
}

ordered_json Point(engine::IVec2 cell) { return ordered_json::array({cell.x, cell.y}); }

ordered_json BoardJson(const app::DriverBoard& board) {
  ordered_json boxes = ordered_json::array();
  for (auto& box : board.boxes) {
    ordered_json cells = ordered_json::array();
    for (auto cell : box.cells) cells.push_back(Point(cell));
    ordered_json segments = ordered_json::array();
    for (auto& segment : box.segments)
      segments.push_back({{"color", segment.color}, {"filled", segment.filled}, {"slots", segment.slots}});
    // An absent value becomes null and its key stays, so every box has the same set of keys.
    auto optional = [](const auto& value) { return value ? ordered_json(*value) : ordered_json(); };
    // The bomb's value is rounded up: 3.2 is reported as 4, and 0 appears only once nothing is
    // left.
    boxes.push_back({{"uid", box.uid},
                     {"shape", box.shape},
                     {"color", box.color},
                     {"cells", cells},
                     {"x", std::lround(box.point.x)},
                     {"y", std::lround(box.point.y)},
                     {"filled", box.filled},
                     {"slots", box.slots},
                     {"touched", box.touched},
                     {"axis", box.axis},
                     {"fixed", box.fixed},
                     {"layer", box.layer},
                     {"lid", box.lid},
                     {"ice", box.ice},
                     {"locked", box.locked},
                     {"screws", box.screws},
                     {"key", box.key},
                     {"screwdriver", box.screwdriver},
                     {"gate_key", box.gateKey},
                     {"bomb", box.bomb ? ordered_json(std::ceil(double(*box.bomb))) : ordered_json()},
                     {"moves", optional(box.moves)},
                     {"group", optional(box.group)},
                     {"segments", segments}});
  }
  ordered_json gates = ordered_json::array();
  for (auto& gate : board.gates)
    gates.push_back({{"cell", Point(gate.cell)},
                     {"side", gate.side},
                     {"cups", gate.cups},
                     {"x", std::lround(gate.point.x)},
                     {"y", std::lround(gate.point.y)},
                     {"open", gate.open},
                     {"ice", gate.ice},
                     {"locked", gate.locked}});
  // Rounded to a tenth, so that answers stay readable and repeat byte for byte.
  auto tenth = [](float value) { return std::round(static_cast<double>(value) * 10) / 10; };
  // A braced list whose elements are all pairs starting with a string becomes a JSON object;
  // ordered_json keeps the keys in the order written here.
  return {{"width", board.width},
          {"height", board.height},
          {"cell", tenth(board.cell)},
          {"time_left", tenth(board.timeLeft)},
          {"counting", board.counting},
          {"cleared", board.cleared},
          {"mode", board.mode},
          {"frozen", tenth(board.frozen)},
          {"starting", board.starting},
          {"boxes", boxes},
          {"gates", gates}};
}

ordered_json StateJson(const app::DriverState& s) {
  ordered_json buttons = ordered_json::array();
  for (auto& b : s.buttons)
    buttons.push_back({{"id", b.id}, {"label", b.label}, {"x", std::lround(b.point.x)}, {"y", std::lround(b.point.y)}});
  // The level, layout and board keys are present even when there is none of them; they are null
  // then.
  return {{"ok", true},
          {"context", s.context},
          {"level", s.level ? ordered_json(*s.level) : ordered_json()},
          {"layout", s.layout ? ordered_json(*s.layout) : ordered_json()},
          {"blocked", s.blocked},
          {"modals", s.modals},
          {"texts", s.texts},
          {"buttons", buttons},
          {"board", s.board ? BoardJson(*s.board) : ordered_json()},
          {"sounds", s.sounds},
          {"toasts", s.toasts},
          {"faults", s.faults}};
}

ordered_json RectJson(const engine::Rect& r) {
  // Widened to double before the division: a float 12.3 would be written with the long tail of
  // digits it gains as a double.
  auto tenth = [](float value) { return std::round(static_cast<double>(value) * 10) / 10; };
  return ordered_json::array({tenth(r.x), tenth(r.y), tenth(r.width), tenth(r.height)});
}

ordered_json LabelsJson(const app::DriverLabels& drawn) {
  ordered_json labels = ordered_json::array();
  // Opacity keeps two decimals, so 0.996 is reported as 1.0; a label without a clip has null
  // there.
  for (const app::DriverLabel& l : drawn.labels)
    labels.push_back({{"text", l.text},
                      {"path", l.path},
                      {"box", RectJson(l.box)},
                      {"drawn", RectJson(l.drawn)},
                      {"clip", l.clip ? RectJson(*l.clip) : ordered_json()},
                      {"fits", l.fits},
                      {"shrunk", l.shrunk},
                      {"alpha", std::round(static_cast<double>(l.alpha) * 100) / 100}});
  return {{"ok", true},
          {"screen", ordered_json::array({std::lround(drawn.screen.x), std::lround(drawn.screen.y)})},
          {"labels", labels}};
}

ordered_json RecordsJson(const app::DriverRecords& records) {
  return {{"ok", true},
          {"level", records.level ? ordered_json(*records.level) : ordered_json()},
          {"unreadable", records.unreadable},
          {"set_aside", records.setAside}};
}

// This process's resident and peak resident memory in kB, as the kernel reports them; -1 where it says nothing.
ordered_json MemoryJson() {
  // Both stay at -1 if the file cannot be opened, since the first getline then fails.
  long rss = -1, peak = -1;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string name;
    long value = 0;
    // Skips lines whose second field is not a number, such as the process name.
    if (!(fields >> name >> value)) continue;
    if (name == "VmRSS:") rss = value;
    if (name == "VmHWM:") peak = value;
  }
  return {{"ok", true}, {"rss_kb", rss}, {"peak_kb", peak}};
}

}  // namespace

void GameDriver::Frames(int count) {
  for (int i = 0; i < count; ++i) _target.RunFrame();
  // A negative count runs no frame, so it must not lower the total either.
  _frames += std::max(0, count);
}

// The press and the release fall in separate frames, and the last frame lets the game act on the
// release before the caller answers.
void GameDriver::Tap(engine::Vec2 point) {
  _target.PointerDown(point);
  Frames(1);
  _target.PointerUp(point);
  Frames(1);
}

// Follows the button frame by frame and returns its latest position, or nothing if it is not
// listed at the start or disappears on the way. When the limit runs out the latest position is
// returned all the same, settled or not.
std::optional<engine::Vec2> GameDriver::SettledButtonPoint(std::string_view id) {
  // Asks for the list anew each time, because the position changes while the button moves. With
  // equal ids the first one wins.
  auto find = [&]() -> std::optional<engine::Vec2> {
    for (const app::DriverButton& button : _target.Buttons())
      if (button.id == id) return button.point;
    return std::nullopt;
  };
  std::optional<engine::Vec2> point = find();
  // A listed button may still be sliding or popping in, or a transition may be holding the input: a tap then would
  // land beside it or be dropped. Wait (a little, bounded) until input is taken and it stands still for a frame.
  for (int frame = 0; point && frame < SettleFrameLimit; ++frame) {
    // Read before the frame runs, so that a stop needs input to have been taken already when the
    // still frame began. Even a button at rest therefore costs one frame.
    bool accepting = _target.Holds("ready", "");
    Frames(1);
    std::optional<engine::Vec2> next = find();
    if (!next) return std::nullopt;
    // Less than half a unit of movement in one frame counts as standing still.
    bool still = glm::length(*next - *point) < 0.5f;
    point = next;
    if (accepting && still) break;
  }
  return point;
}

// Needs at least one point. The finger rests turnFrames frames at every point, and at least one at
// the first, so the press is seen before any movement; a single point gives a press and a release
// in place.
void GameDriver::Drag(const std::vector<engine::Vec2>& points, int turnFrames) {
  _target.PointerDown(points.front());
  Frames(std::max(1, turnFrames));
  engine::Vec2 at = points.front();
  for (size_t i = 1; i < points.size(); ++i) {
    engine::Vec2 to = points[i];
    // A leg of 100 pixels takes ceil(100 / 36) = 3 moves of about 33 each. A leg of no length
    // still takes one move, which also keeps the division below from having a zero divisor.
    int steps = std::max(1, int(std::ceil(glm::length(to - at) / FingerPixelsPerFrame)));
    for (int s = 1; s <= steps; ++s) {
      // Each position is computed from the start of the leg, so rounding does not add up, and the
      // last step, with a factor of 1, reaches its end.
      _target.PointerMove(at + (to - at) * (float(s) / float(steps)));
      Frames(1);
    }
    for (int s = 0; s < turnFrames; ++s) {
      _target.PointerMove(to);
      Frames(1);
    }
    at = to;
  }
  // Here at is the last point reached, so the finger lifts where it stopped.
  _target.PointerUp(at);
  Frames(1);
}

// The target is told to quit once at most: a second call does nothing, nor does a call after kill.
void GameDriver::EndOfInput() {
  if (_finished) return;
  _target.Quit();
  _finished = true;
}

std::string GameDriver::Execute(std::string_view line) {
  auto words = Words(line);
  if (words.empty()) return Failure("empty command");
  std::string_view command = words[0];
  // Word 0 is the command, so arguments count from 1. It throws for a lacking word, and must
  // therefore be called inside the try block below.
  auto argument = [&](size_t i) -> std::string_view {
    if (i >= words.size()) throw std::invalid_argument(std::string(command) + " needs more arguments");
    return words[i];
  };
  try {
    if (command == "wait") {
      double seconds = Number(argument(1));
      if (seconds < 0) return Failure("wait needs a duration of zero or more seconds");
      // Rounded to the nearest frame: 0.1 seconds is 6 frames, 0.005 seconds is none.
      Frames(int(std::lround(seconds / FrameSeconds)));
      return Answer({{"ok", true}});
    }
    if (command == "until") {
      std::string_view what = argument(1);
      std::string_view key;
      // Index of the optional time limit: 2 as a rule, 3 after "modal", whose key takes a word.
      size_t next = 2;
      if (what == "modal") key = argument(next++);
      if (what != "ready" && what != "menu" && what != "level" && what != "modal")
        return Failure("until takes ready, menu, level or modal KEY");
      // Without a limit it gives up after 30 seconds, which is 1800 frames.
      double limit = next < words.size() ? Number(words[next]) : 30.0;
      int frames = 0, most = int(std::lround(limit / FrameSeconds));
      // Checked before any frame runs: a condition that already holds answers with 0 waited, and a
      // limit of 0 means a single check.
      while (!_target.Holds(what, key)) {
        if (frames >= most) {
          return Answer({{"ok", false},
                         {"error", fmt::format("{} did not hold within {} seconds", what, limit)},
                         {"waited", frames * FrameSeconds}});
        }
        Frames(1);
        ++frames;
      }
      return Answer({{"ok", true}, {"waited", frames * FrameSeconds}});
    }
    if (command == "tap") {
      // One argument is a button's id, even if it looks like a number; two are coordinates.
      if (words.size() == 2) {
        std::optional<engine::Vec2> point = SettledButtonPoint(words[1]);
        if (!point) return Failure(fmt::format("no button {} can be hit now", words[1]));
        Tap(*point);
        return Answer({{"ok", true}});
      }
      Tap({float(Number(argument(1))), float(Number(argument(2)))});
      return Answer({{"ok", true}});
    }
    if (command == "double") {
      // Two taps on one button, the second `seconds` after the first (0: both within one frame), then a frame.
      double seconds = words.size() > 2 ? Number(words[2]) : 0;
      if (seconds < 0) return Failure("double needs a gap of zero or more seconds");
      std::optional<engine::Vec2> point = SettledButtonPoint(argument(1));
      if (!point) return Failure(fmt::format("no button {} can be hit now", words[1]));
      // Tap would not do here, as it runs a frame after the press and another after the release,
      // and the two taps could never share a frame.
      _target.PointerDown(*point);
      _target.PointerUp(*point);
      Frames(int(std::lround(seconds / FrameSeconds)));
      _target.PointerDown(*point);
      _target.PointerUp(*point);
      Frames(1);
      return Answer({{"ok", true}});
    }
    if (command == "drag") {
      // The command and its pairs make an odd number of words, 5 for two points; an even number
      // means a coordinate has no partner.
      if (words.size() < 5 || words.size() % 2 == 0) return Failure("drag needs at least two points: X1 Y1 X2 Y2");
      std::vector<engine::Vec2> points;
      for (size_t i = 1; i + 1 < words.size(); i += 2)
        points.push_back({float(Number(words[i])), float(Number(words[i + 1]))});
      Drag(points);
      return Answer({{"ok", true}});
    }
    if (command == "press" || command == "move") {
      engine::Vec2 point{float(Number(argument(1))), float(Number(argument(2)))};
      // The finger stays down after this command, so press, move and release can build a drag with
      // other commands in between.
      command == "press" ? _target.PointerDown(point) : _target.PointerMove(point);
      Frames(1);
      return Answer({{"ok", true}});
    }
    if (command == "release") {
      _target.PointerUp({-1, -1});
      Frames(1);
      return Answer({{"ok", true}});
    }
    if (command == "type") {
      // Taken from the raw line, as splitting into words would lose repeated spaces. Only the one
      // space after the command is dropped.
      size_t at = line.find("type") + 4;
      if (at < line.size() && line[at] == ' ') ++at;
      _target.TypeText(line.substr(std::min(at, line.size())));
      Frames(1);
      return Answer({{"ok", true}});
    }
    if (command == "pause" || command == "resume") {
      // No frame runs here, nor for skip: the next command that runs frames continues from the new
      // state.
      _target.SetPaused(command == "pause");
      return Answer({{"ok", true}});
    }
    if (command == "skip") {
      _target.SkipClock(Number(argument(1)));
      return Answer({{"ok", true}});
    }
    if (command == "reward") {
      std::vector<std::pair<std::string, int>> rewards;
      // All pairs are read before any is granted, so a type without an amount fails the command
      // with nothing given.
      for (size_t i = 1; i < words.size(); i += 2)
        rewards.emplace_back(std::string(words[i]), int(Number(argument(i + 1))));
      if (rewards.empty()) return Failure("reward needs a resource type and an amount");
      std::string error = _target.Reward(rewards);
      return error.empty() ? Answer({{"ok", true}}) : Failure(error);
    }
    if (command == "buy") {
      auto started = _target.Buy(std::string(argument(1)));
      // The result holds either an error text or whether the purchase started; with the text ruled
      // out, reading the bool below cannot throw.
      if (auto* error = std::get_if<std::string>(&started)) return Failure(*error);
      return Answer({{"ok", true}, {"started", std::get<bool>(started)}});
    }
    if (command == "state") return Answer(StateJson(_target.State()));
    if (command == "records") return Answer(RecordsJson(_target.SavedRecords()));
    if (command == "memory") return Answer(MemoryJson());
    if (command == "labels") return Answer(LabelsJson(_target.Labels()));
    if (command == "templates")
      return Answer({{"ok", true}, {"keys", _target.TemplateKeys(words.size() > 1 ? words[1] : "")}});
    // A modal alone: what is open closes first.
    if (command == "open") {
      std::string error = _target.OpenModal(std::string(argument(1)));
      return error.empty() ? Answer({{"ok", true}}) : Failure(error);
    }
    if (command == "solve") return Solve();
    if (command == "monkey") {
      double actions = Number(argument(1));
      // Refuses 0 and fractions such as 2.5, so the conversion to int drops nothing after the
      // point.
      if (actions < 1 || actions != std::floor(actions)) return Failure("monkey needs a whole number of actions");
      return Monkey(int(actions));
    }
    if (command == "gallery") return Gallery(std::string(argument(1)));
    if (command == "shot") {
      std::string error = _target.Shot(std::string(argument(1)));
      return error.empty() ? Answer({{"ok", true}}) : Failure(error);
    }
    if (command == "quit") {
      EndOfInput();
      return Answer({{"ok", true}});
    }
    if (command == "kill") {
      // Leaves out the target's Quit, and with _finished set a later EndOfInput leaves it out too.
      _finished = _killed = true;
      return Answer({{"ok", true}});
    }
    return Failure(fmt::format("unknown command: {}", command));
  } catch (const std::exception& e) {
    // The command ends here with an answer instead of ending the driver; frames it ran before the
    // exception are not undone.
    return Failure(e.what());
  }
}

}  // namespace drive
