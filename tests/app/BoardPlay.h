#pragma once
// Plays the small boards of tests/fixtures/boards through the whole game, as a player would: a new save starts at
// the board's level number, the menu's play button opens it, and a finger drags boxes from cell to cell. Every
// reading is the driver's state; every action is a driver command.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace app::boards {

using nlohmann::json;

inline std::filesystem::path BoardsFolder() {
  return std::filesystem::path(VANTOREL_SOURCE_DIR) / "tests" / "fixtures" / "boards";
}

class BoardPlay {
 public:
  // Null when the game cannot start here: with NoOpenGl() set when this machine has no headless OpenGL ES, else
  // with the reason recorded as a test failure. `services` is a JSON merge patch over the shipped services, e.g.
  // R"({"ads": {"outcome": "watch"}})".
  // `atMenu` runs once the menu shows, before its play button is tapped.
  static std::unique_ptr<BoardPlay> Open(int level, const std::string& services = "",
                                         const std::function<void()>& atMenu = {}) {
    NoOpenGl() = false;
    auto folder = std::filesystem::path(::testing::TempDir()) / fmt::format("vantorel-board-{}", level);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!services.empty()) std::ofstream(folder / "services.json") << services;
    auto host =
        GameHost::Create({.dataFolder = folder, .headless = true, .startLevel = level, .levelsFolder = BoardsFolder()});
    if (!host && host.Message().find("OpenGL") != std::string::npos) {
      NoOpenGl() = true;
      return nullptr;
    }
    EXPECT_TRUE(host) << host.Message();
    if (!host) return nullptr;
    std::unique_ptr<BoardPlay> play(new BoardPlay(std::move(host).Value()));
    if (!play->EnterLevel(level, atMenu)) return nullptr;
    return play;
  }

  ~BoardPlay() { _driver.EndOfInput(); }
  static bool& NoOpenGl() {
    static bool none = false;
    return none;
  }

  GameHost& host() { return *_host; }

  json Run(const std::string& command) {
    json answer = json::parse(_driver.Execute(command));
    for (const auto& fault : answer.value("faults", json::array())) _faults.push_back(fault.get<std::string>());
    return answer;
  }
  json State() {
    json state = Run("state");
    for (const auto& sound : state["sounds"]) _sounds.push_back(sound.get<std::string>());
    return state;
  }
  // Every sound and fault reported since the board opened.
  const std::vector<std::string>& Sounds() const { return _sounds; }
  const std::vector<std::string>& Faults() const { return _faults; }

  // A box by its index in the level's box list (as a stored solution names it); null once it has left the board.
  static const json* Box(const json& state, int index, const std::vector<uint32_t>& uids) {
    for (const auto& box : state["board"]["boxes"])
      if (box["uid"] == uids.at(size_t(index))) return &box;
    return nullptr;
  }
  json Box(int index) {
    json state = State();
    const json* box = Box(state, index, _uids);
    return box ? *box : json();
  }
  json Gate(int index) { return State()["board"]["gates"].at(size_t(index)); }
  json Board() { return State()["board"]; }
  const std::vector<uint32_t>& Uids() const { return _uids; }

  // The cells a box covers, sorted; empty once it has left the board.
  std::vector<std::pair<int, int>> Cells(int index) {
    json box = Box(index);
    std::vector<std::pair<int, int>> cells;
    if (box.is_null()) return cells;
    for (const auto& cell : box["cells"]) cells.emplace_back(cell[0].get<int>(), cell[1].get<int>());
    std::sort(cells.begin(), cells.end());
    return cells;
  }

  // A finger presses the first cell, moves through the centres of the others (pausing at each so the held box
  // catches up) and lets go at the last; then the board plays out for `settle` seconds.
  void Drag(const std::vector<engine::IVec2>& path, float settle = 2.5f) {
    std::vector<engine::Vec2> points;
    for (engine::IVec2 cell : path) {
      auto point = _host->CellPoint(cell);
      ASSERT_TRUE(point) << "cell " << cell.x << "," << cell.y << " is not on the board";
      points.push_back(*point);
    }
    Run(fmt::format("press {} {}", points[0].x, points[0].y));
    Run("wait 0.15");
    engine::Vec2 at = points[0];
    for (size_t i = 1; i < points.size(); ++i) {
      int steps = std::max(1, int(std::ceil(glm::length(points[i] - at) / 20.0f)));
      for (int s = 1; s <= steps; ++s) {
        engine::Vec2 to = at + (points[i] - at) * (float(s) / float(steps));
        Run(fmt::format("move {} {}", to.x, to.y));
      }
      for (int s = 0; s < 10; ++s) Run(fmt::format("move {} {}", points[i].x, points[i].y));
      at = points[i];
    }
    Run("release");
    Wait(settle);
  }
  // Taps a cell's centre on the board.
  void TapCell(engine::IVec2 cell) {
    auto point = _host->CellPoint(cell);
    ASSERT_TRUE(point);
    Run(fmt::format("tap {} {}", point->x, point->y));
  }

  void Wait(float seconds) { Run(fmt::format("wait {}", seconds)); }

  // Runs the game a tenth of a second at a time until `holds` is true of the state; false after `seconds`.
  bool Until(const std::function<bool(const json&)>& holds, float seconds = 20) {
    for (float waited = 0; waited <= seconds; waited += 0.1f) {
      if (holds(State())) return true;
      Run("wait 0.1");
    }
    return false;
  }
  bool UntilModal(const std::string& key, float seconds = 20) {
    return Until([&](const json& state) { return Contains(state["modals"], key); }, seconds);
  }
  // How the level ended, once it has: the board's end is read from the result modal on top.
  bool UntilEnded(float seconds = 20) {
    return Until(
        [](const json& state) {
          for (const auto& modal : state["modals"])
            if (modal.get<std::string>().starts_with("prefab_modal_result")) return true;
          return false;
        },
        seconds);
  }

  // The id of the first button whose id ends with `suffix` (under the top modal when `within` is given).
  std::string ButtonEndingWith(const std::string& suffix, const std::string& within = "") {
    json state = State();
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      if (id.ends_with(suffix) && (within.empty() || id.find(within) != std::string::npos)) return id;
    }
    return "";
  }
  // Taps the button whose id ends with `suffix`, waiting up to `seconds` for it to appear; false if it never did.
  bool TapButton(const std::string& suffix, const std::string& within = "", float seconds = 10) {
    std::string id;
    Until(
        [&](const json&) {
          id = ButtonEndingWith(suffix, within);
          return !id.empty();
        },
        seconds);
    if (id.empty()) return false;
    return Run("tap " + id)["ok"].get<bool>();
  }

  static bool Contains(const json& list, const std::string& text) {
    for (const auto& item : list)
      if (item.get<std::string>() == text) return true;
    return false;
  }

 private:
  explicit BoardPlay(std::unique_ptr<GameHost> host) : _host(std::move(host)), _driver(*_host) {}

  // Whether the menu's play button opens the pre-level modal rather than the level.
  static bool PreLevelModalComes() {
    const data::FirebaseManager& remote = data::FirebaseManager::Instance();
    return remote.pre_booster_unlock_lv >= 1 && remote.win_streak_unlock_lv >= 1 &&
           engine::Runtime::Current().world().HasTemplate("prefab_modal_game_prepare");
  }

  // From the menu into the level, past the introductions, until its board takes input.
  bool EnterLevel(int level, const std::function<void()>& atMenu) {
    if (!Run("until ready 60")["ok"].get<bool>()) {
      ADD_FAILURE() << "the game did not get ready: " << State().dump();
      return false;
    }
    data::LocalDataManager::Instance().ApplyRateUsGood();  // boards are played here, not the rating prompt
    // Nor the introductions of the mechanics.
    for (int mechanic = 1; mechanic <= 17; ++mechanic)
      data::LocalDataManager::Instance().SetShowedNewMechanicUnlockedModalBitmask(data::GameplayMechanicType(mechanic));
    bool inLevel = Until(
        [&](const json& state) {
          // The boxes are numbered as the board first shows them, before a pre-level rocket takes any away.
          if (_uids.empty() && state["context"] == "level" && state["board"].is_object())
            for (const auto& box : state["board"]["boxes"]) _uids.push_back(box["uid"].get<uint32_t>());
          // The level has appeared and its start (the board showing itself in, a hard level's warning) no longer
          // holds input.
          if (state["context"] == "level" && state["board"].is_object() && state["modals"].empty() &&
              !state["blocked"].get<bool>() && !state["board"]["starting"].get<bool>())
            return true;
          // The menu's play button (and the pre-level modal's), or the first button of an introduction over the level.
          for (const auto& button : state["buttons"]) {
            std::string id = button["id"];
            bool play = state["context"] == "menu" &&
                        (state["modals"].empty() || state["modals"].back() == "prefab_modal_game_prepare") &&
                        id.ends_with("/play");
            bool introduction = state["context"] == "level" && !state["modals"].empty();
            // An offer the menu popped up goes by its own way out.
            bool offer = state["context"] == "menu" && !state["modals"].empty() &&
                         state["modals"].back() != "prefab_modal_game_prepare" &&
                         (id.ends_with("/close") || id.ends_with("/no_thanks"));
            if (offer) {
              Run("tap " + id);
              break;
            }
            // The pre-level modal that the menu's play button opens: its own play starts the level.
            bool prepared = state["context"] == "menu" && !state["modals"].empty() &&
                            state["modals"].back() == "prefab_modal_game_prepare" && id.ends_with("/play");
            if (play || prepared || introduction) {
              // What the test sets up at home goes in last, after the pre-level modal has cleared its choice.
              if ((prepared || (play && !PreLevelModalComes())) && atMenu) atMenu();
              Run("tap " + id);
              break;
            }
          }
          return false;
        },
        60);
    if (!inLevel) {
      ADD_FAILURE() << "level " << level << " did not open: " << State().dump();
      return false;
    }
    json state = State();
    EXPECT_EQ(state["level"], level);
    EXPECT_EQ(state["layout"], level);
    return true;
  }

  std::unique_ptr<GameHost> _host;
  drive::GameDriver _driver;
  std::vector<uint32_t> _uids;
  std::vector<std::string> _sounds;
  std::vector<std::string> _faults;
};

}  // namespace app::boards

// Opens a board into `play`, or skips (no OpenGL ES) or ends the test (it failed to open).
#define OPEN_BOARD(play, ...)                                                                      \
  auto play = ::app::boards::BoardPlay::Open(__VA_ARGS__);                                         \
  if (!play && ::app::boards::BoardPlay::NoOpenGl()) GTEST_SKIP() << "no headless OpenGL ES here"; \
  if (!play) return
