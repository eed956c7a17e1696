// solve against a small stand-in board: the moves it makes, and a clear error naming the move that cannot be made.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

#include "GameDriver.h"

namespace drive {
namespace {

// One straight tray of three over a gate at [2, 0]; a cell's screen point is its coordinates times 100. A drag
// slides the tray by the cells between press and release; one that ends on row 1 fills it and wins the level.
class FakeBoard : public app::DriverTarget {
 public:
  void RunFrame() override {}
  // A drag is measured in whole cells: the press fixes its start, each move overwrites its current
  // cell, and the release applies the difference. The release point itself does not count, so the
  // last point of a drag must arrive as a move first.
  void PointerDown(engine::Vec2 p) override { pressed = Cell(p); }
  void PointerMove(engine::Vec2 p) override { at = Cell(p); }
  void PointerUp(engine::Vec2 p) override {
    // While the popup is up it swallows each release, so a drag made too early leaves the tray
    // where it is. It closes only on a release at exactly the button's point.
    if (introduction) {
      introduction = !(p == CloseButton);
      return;
    }
    // A tray that does not obey also stays untouched, so the driver can notice the failure only
    // from the cells it reads back.
    if (box.cells.empty() || !obeys) return;
    box.touched = true;
    // Press on [1, 4] and move to [1, 1]: the difference is [0, -3], and the tray goes from row 4
    // to row 1.
    for (auto& cell : box.cells) cell += at - pressed;
    // One cell is enough to test, because the tray lies along a single row.
    if (box.cells[0].y == 1) {
      box.cells.clear();
      ended = "Won";
    }
  }
  void TypeText(std::string_view) override {}
  void SetPaused(bool) override {}
  void SkipClock(double) override {}
  bool Holds(std::string_view condition, std::string_view) override { return condition == "level"; }
  app::DriverState State() override {
    app::DriverState s;
    s.context = context;
    s.layout = 1;
    // The information button is listed first and does not close the popup, so tapping whichever
    // button comes first would leave the board covered.
    if (introduction) {
      s.modals.push_back("prefab_modal_new_mechanic");
      s.buttons.push_back({"ModalsContainer/prefab_modal_new_mechanic/Panel/Info", "What is this?", {270, 400}});
      s.buttons.push_back({"ModalsContainer/prefab_modal_new_mechanic/Panel/Continue", "Continue", CloseButton});
    }
    app::DriverBoard board;
    board.width = 6;
    board.height = 7;
    // A filled tray drops out of the list, as a box that has left the board.
    if (!box.cells.empty()) board.boxes.push_back(box);
    s.board = board;
    return s;
  }
  std::string Shot(const std::string&) override { return ""; }
  void Quit() override {}
  std::optional<engine::Vec2> CellPoint(engine::IVec2 cell) override {
    return engine::Vec2{float(cell.x) * 100, float(cell.y) * 100};
  }
  std::optional<std::string> LevelEnd() override { return ended; }
  std::optional<std::string> ReadAsset(const std::string& path) override {
    // An unknown path and a cleared solution look the same to the driver: there is no such asset.
    if (path != "levels/solutions/Level_1.json" || solution.empty()) return std::nullopt;
    return solution;
  }

  // The inverse of CellPoint, rounding to the nearest cell: (140, 380) becomes [1, 4].
  static engine::IVec2 Cell(engine::Vec2 p) { return {int(std::lround(p.x / 100)), int(std::lround(p.y / 100))}; }

  static app::DriverBox Tray() {
    app::DriverBox tray;
    // Differs from the tray's index in the list, which is 0. Stored moves use the index, so a
    // mix-up of the two would show.
    tray.uid = 5;
    tray.shape = "Three";
    tray.cells = {{1, 4}, {2, 4}, {3, 4}};
    tray.slots = 3;
    return tray;
  }

  app::DriverBox box = Tray();
  static constexpr engine::Vec2 CloseButton{270, 700};
  bool introduction = false;  // a popup over the board that its Continue button closes
  std::string context = "level";
  // Takes the tray straight from row 4 to row 1, which wins with one move.
  std::string solution = R"({"moves": [{"box": 0, "path": [[1, 4], [1, 1]]}]})";
  bool obeys = true;
  std::optional<std::string> ended;
  engine::IVec2 pressed{0}, at{0};
};

TEST(Solve, PlaysTheStoredMovesUntilTheLevelEnds) {
  for (bool introduction : {false, true}) {
    SCOPED_TRACE(introduction);
    FakeBoard game;
    game.introduction = introduction;
    GameDriver driver(game);
    auto answer = nlohmann::json::parse(driver.Execute("solve"));
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["result"], "Won");
    // Closing the introduction is not counted as a move, so both runs answer 1.
    EXPECT_EQ(answer["moves"], 1);
    // An introduction over the board is closed by its Continue button first.
    EXPECT_FALSE(game.introduction);
  }
}

// Each case spoils one thing on a fresh board before the driver sees it, and the answer must name
// the reason. Failures during play also name the move, its box and its leg, along with the cells
// where the box really stands.
TEST(Solve, NamesWhatStopsIt) {
  struct Case {
    const char* name;
    void (*set)(FakeBoard&);
    const char* error;  // a part of the message
  };
  for (const Case& c : {
           Case{"no level", [](FakeBoard& g) { g.context = "menu"; }, "solve needs a level"},
           Case{"a touched box", [](FakeBoard& g) { g.box.touched = true; }, "needs a fresh board"},
           Case{"no solution", [](FakeBoard& g) { g.solution.clear(); },
                "layout 1 has no stored solution (levels/solutions/Level_1.json)"},
           Case{"a broken file", [](FakeBoard& g) { g.solution = R"({"moves": [{"box": 0}]})"; },
                "levels/solutions/Level_1.json: move 1: needs \"path\""},
           Case{"a box that is not there",
                [](FakeBoard& g) { g.solution = R"({"moves": [{"box": 1, "path": [[1, 4], [1, 1]]}]})"; },
                "move 1 (box 1 from [1, 4] to [1, 1]): the level has 1 boxes"},
           Case{"a press beside the box",
                [](FakeBoard& g) { g.solution = R"({"moves": [{"box": 0, "path": [[4, 4], [4, 1]]}]})"; },
                "move 1 (box 0 from [4, 4] to [4, 1]): the box does not cover [4, 4]; it stands on [1, 4] [2, 4] [3, "
                "4]"},
           Case{"a box that does not follow", [](FakeBoard& g) { g.obeys = false; },
                "move 1 (box 0 from [1, 4] to [1, 1]): the box should stand on [1, 1] [2, 1] [3, 1] but stands on [1, "
                "4] [2, 4] [3, 4]"},
           Case{"a level that does not end",
                [](FakeBoard& g) { g.solution = R"({"moves": [{"box": 0, "path": [[1, 4], [1, 2]]}]})"; },
                "all 1 moves were made, but the level did not end"},
           Case{"a box gone before its move",
                [](FakeBoard& g) {
                  // The first move already wins and empties the board. The second must not be
                  // tried, since box 0 is gone by then and the answer would be an error.
                  g.solution =
                      R"({"moves": [{"box": 0, "path": [[1, 4], [1, 1]]}, {"box": 0, "path": [[1, 1], [1, 2]]}]})";
                  g.ended.reset();
                },
                ""},
       }) {
    SCOPED_TRACE(c.name);
    FakeBoard game;
    c.set(game);
    GameDriver driver(game);
    auto answer = nlohmann::json::parse(driver.Execute("solve"));
    // A case without error text is the one that expects success.
    if (!*c.error) {
      // The level ended during the moves: the result is answered with the moves made.
      EXPECT_EQ(answer["ok"], true) << answer.dump();
      EXPECT_EQ(answer["moves"], 1) << answer.dump();
      continue;
    }
    EXPECT_EQ(answer["ok"], false) << answer.dump();
    // A missing error reads as empty text here and fails the comparison instead of throwing.
    EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
  }
}

}  // namespace
}  // namespace drive
