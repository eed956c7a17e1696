// The monkey: random taps, drags, waits, pauses and clock jumps drawn from the game's seed, aimed mostly at the
// controls a finger could hit and at the boxes, with the game's invariants checked after every action.
#include "GameDriver.h"

#include "Answers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <deque>
#include <random>

namespace drive {

namespace {

constexpr int MonkeyFramesPerSecond = 60;
// Input may be held by a transition, a wait screen or a loading level, but never this long.
constexpr int64_t BlockedFrameLimit = int64_t{30} * MonkeyFramesPerSecond;
// The records are read back from the disk every so many actions, and after the last.
constexpr int RecordCheckEvery = 25;
// How many of the last actions a finding reports.
constexpr size_t RecentActions = 12;

// Clock jumps in seconds: a minute to a week ahead, an hour or a day back.
constexpr std::array<double, 7> ClockJumps{60, 1800, 3 * 3600, 86400, 7 * 86400, -3600, -86400};

}  // namespace

std::string GameDriver::Monkey(int actions) {
  std::mt19937_64 random(_target.Seed() * 0x9E3779B97F4A7C15ULL + uint64_t(++_monkeyRuns));
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  auto index = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
  std::deque<std::string> recent;
  int64_t blockedSince = -1, start = _frames;

  auto finding = [&](int action, const std::string& what) {
    nlohmann::ordered_json last = nlohmann::ordered_json::array();
    for (const std::string& line : recent) last.push_back(line);
    return Answer({{"ok", false},
                   {"error", fmt::format("after action {}: {}", action + 1, what)},
                   {"action", action + 1},
                   {"recent", last}});
  };

  for (int action = 0; action < actions; ++action) {
    app::DriverState state = _target.State();
    engine::Vec2 screen = _target.ScreenSize();
    std::string done;
    double roll = uniform(0, 1);
    if (roll < 0.38 && !state.buttons.empty()) {
      const app::DriverButton& button = state.buttons[index(state.buttons.size())];
      done = "tap " + button.id;
      Tap(button.point);
    } else if (roll < 0.66 && state.board && !state.board->boxes.empty()) {
      const app::DriverBox& box = state.board->boxes[index(state.board->boxes.size())];
      constexpr std::array<engine::Vec2, 4> directions{engine::Vec2{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      engine::Vec2 to = box.point + directions[index(directions.size())] * state.board->cell * float(1 + index(4));
      done = fmt::format("drag box {} by ({:.0f}, {:.0f})", box.uid, to.x - box.point.x, to.y - box.point.y);
      Drag({box.point, to});
    } else if (roll < 0.70) {
      engine::Vec2 point{float(uniform(0, screen.x)), float(uniform(0, screen.y))};
      done = fmt::format("tap {:.0f} {:.0f}", point.x, point.y);
      Tap(point);
    } else if (roll < 0.90) {
      double seconds = uniform(0.05, 3);
      done = fmt::format("wait {:.2f}", seconds);
      Frames(int(std::lround(seconds * MonkeyFramesPerSecond)));
    } else if (roll < 0.95) {
      double seconds = uniform(5, 20);
      done = fmt::format("wait {:.2f}", seconds);
      Frames(int(std::lround(seconds * MonkeyFramesPerSecond)));
    } else if (roll < 0.975) {
      done = "pause, resume";
      _target.SetPaused(true);
      Frames(int(index(30)));
      _target.SetPaused(false);
      Frames(1);
    } else {
      double seconds = ClockJumps[index(ClockJumps.size())];
      done = fmt::format("skip {:.0f}", seconds);
      _target.SkipClock(seconds);
      Frames(1);
    }
    recent.push_back(std::move(done));
    if (recent.size() > RecentActions) recent.pop_front();

    // The full state is read before each action; after it only what the checks need.
    if (std::vector<std::string> faults = _target.TakeFaults(); !faults.empty())
      return finding(action, "fault: " + faults.front());
    bool held = _target.InputBlocked() || _target.InputHeld();
    if (!held) blockedSince = -1;
    if (held && blockedSince < 0) blockedSince = _frames;
    if (held && _frames - blockedSince >= BlockedFrameLimit)
      return finding(action,
                     fmt::format("input held for {:.0f} s", double(_frames - blockedSince) / MonkeyFramesPerSecond));
    bool records = (action + 1) % RecordCheckEvery == 0 || action + 1 == actions;
    std::vector<std::string> broken = _target.BrokenInvariants(records);
    if (!broken.empty()) return finding(action, broken.front());
  }
  return Answer({{"ok", true}, {"actions", actions}, {"seconds", double(_frames - start) / MonkeyFramesPerSecond}});
}

}  // namespace drive
