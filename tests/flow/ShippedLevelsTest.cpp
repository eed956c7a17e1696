// The levels that ship with the game, read as the game reads them and turned into board records.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include <map>
#include <set>
#include <string>

#include "board/box/BlockShapes.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "flow/GridManager.h"
#include "platform/FileSystem.h"

namespace flow {
namespace {

// Grid cell of a world position on a grid of width by height cells (frame included), when it is a cell centre.
std::optional<engine::IVec2> CellAt(engine::Vec3 p, int width, int height) {
  float x = (p.x + float(width - 1)) / 2, y = (p.y + float(height - 1)) / 2;
  if (x != std::floor(x) || y != std::floor(y)) return std::nullopt;
  return engine::IVec2{int(x), int(y)};
}

TEST(ShippedLevelsTest, TheFirstTenLevelsMakeSoundBoards) {
  platform::RealFileSystem files;
  platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
  auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
  ASSERT_TRUE(settings) << settings.Message();
  data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
  for (int index = 1; index <= 10; ++index) {
    SCOPED_TRACE(index);
    auto level = data::LoadLevelDataFromAssetName(library, data::LevelAssetKey(index, true), true);
    ASSERT_TRUE(level) << level.Message();
    board::GridModelData record = GridManager::GetGridModelDataFromFile(level.Value(), {.realCurrentLevel = index});
    int w = record.width, h = record.height;
    auto blocked = [&](engine::IVec2 c) {
      return std::ranges::count(record.gridBlockadeCoordinates, c - engine::IVec2{1, 1}) > 0;
    };
    // Gates stand on the frame, one to a cell, each facing a playable cell that is not blocked.
    std::set<std::pair<int, int>> gateCells;
    for (const auto& gate : record.gridGatesModelData) {
      auto cell = CellAt(gate.position, w, h);
      ASSERT_TRUE(cell);
      bool frame = cell->x == 0 || cell->y == 0 || cell->x == w - 1 || cell->y == h - 1;
      EXPECT_TRUE(frame);
      EXPECT_TRUE(gateCells.insert({cell->x, cell->y}).second);
      engine::IVec2 faced = *cell + engine::IVec2{cell->x == 0       ? 1
                                                  : cell->x == w - 1 ? -1
                                                                     : 0,
                                                  cell->y == 0       ? 1
                                                  : cell->y == h - 1 ? -1
                                                                     : 0};
      EXPECT_FALSE(blocked(faced));
      EXPECT_FALSE(gate.matchedGateIds.empty());
    }
    // Boxes stand inside the frame; the tutorial tray is level 1's alone.
    int tutorials = 0;
    for (const auto& box : record.blocksModelData) {
      EXPECT_GT(box.position.x, float(-(w - 2)));
      EXPECT_LT(box.position.x, float(w - 2));
      EXPECT_GT(box.position.y, float(-(h - 2)));
      EXPECT_LT(box.position.y, float(h - 2));
      EXPECT_LT(box.matchedGateId, 6) << "the first levels keep to the six most distinct colours";
      tutorials += box.isTutorialBlock;
    }
    EXPECT_EQ(tutorials, index == 1 ? 1 : 0);
  }
}

}  // namespace
}  // namespace flow

namespace flow {
namespace {

// A small model of play for a proof that a level can be won: boxes slide cell by cell through free cells (along
// their axis when they have one, across a colour path only in its colour), a touched box in front of a gate whose
// front cup has its colour takes cups until it is full and leaves, ice melts one layer per cleared box, fixed boxes
// never move. The search tries every place a box can slide to.
class PlaySearch {
 public:
  explicit PlaySearch(const board::GridModelData& record) : _w(record.width - 2), _h(record.height - 2) {
    for (engine::IVec2 c : record.gridBlockadeCoordinates) _blocked.insert({c.x, c.y});
    for (const auto& path : record.gridColorPathsData)
      _paths[{path.gridCoordinate.x - 1, path.gridCoordinate.y - 1}] = path.colorTypeValue;
    for (const auto& gate : record.gridGatesModelData) {
      Gate g;
      int i = int(gate.position.x + float(_w) - 1) / 2, j = int(gate.position.y + float(_h) - 1) / 2;
      g.faced = {std::clamp(i, 0, _w - 1), std::clamp(j, 0, _h - 1)};
      g.cups = gate.matchedGateIds;
      _gates.push_back(g);
    }
    for (const auto& record : record.blocksModelData) {
      Box box;
      const board::BlockShape& shape = board::GetBlockShape(record.shapeType);
      int turns = (int(std::lround(record.rotation.z / 90.0f)) % 4 + 4) % 4;
      for (engine::IVec2 c : shape.cells) {
        engine::IVec2 r = c;
        for (int t = 0; t < turns; ++t) r = {-r.y, r.x};
        box.cells.push_back(r);
      }
      engine::IVec2 low = box.cells[0], high = box.cells[0];
      for (engine::IVec2 c : box.cells) low = glm::min(low, c), high = glm::max(high, c);
      for (engine::IVec2& c : box.cells) c -= low;
      engine::IVec2 size = high - low + engine::IVec2{1, 1};
      box.at = {int(record.position.x - float(size.x) + float(_w)) / 2,
                int(record.position.y - float(size.y) + float(_h)) / 2};
      box.color = record.matchedGateId;
      box.fixed = data::Contains(record.elementData.blockElementType, data::BlockElementType::MovementBlocked);
      box.ice = record.elementData.iceCount;
      auto direction = record.visualDirectionType;
      if (turns % 2 == 1 && direction != data::DirectionType::Free)
        direction = direction == data::DirectionType::Horizontal ? data::DirectionType::Vertical
                                                                 : data::DirectionType::Horizontal;
      box.direction = direction;
      _start.boxes.push_back(box);
    }
    _start.fronts.assign(_gates.size(), 0);
  }

  // Whether every box that needs clearing can be cleared; nodes bounds the search.
  bool Solve(int nodes = 200000) {
    _budget = nodes;
    return Search(_start);
  }

 private:
  struct Box {
    std::vector<engine::IVec2> cells;
    engine::IVec2 at{0, 0};
    int color = 0, ice = 0, filled = 0;
    bool fixed = false, touched = false, cleared = false;
    data::DirectionType direction = data::DirectionType::Free;
  };
  struct Gate {
    engine::IVec2 faced{0, 0};
    std::vector<int> cups;
  };
  struct State {
    std::vector<Box> boxes;
    std::vector<size_t> fronts;
    int clears = 0;
  };

  bool Free(const State& s, size_t moving, engine::IVec2 at) const {
    const Box& box = s.boxes[moving];
    for (engine::IVec2 c : box.cells) {
      engine::IVec2 p = c + at;
      if (p.x < 0 || p.y < 0 || p.x >= _w || p.y >= _h || _blocked.count({p.x, p.y})) return false;
      if (auto path = _paths.find({p.x, p.y}); path != _paths.end() && path->second != box.color) return false;
      for (size_t o = 0; o < s.boxes.size(); ++o) {
        const Box& other = s.boxes[o];
        if (o == moving || other.cleared) continue;
        for (engine::IVec2 oc : other.cells)
          if (oc + other.at == p) return false;
      }
    }
    return true;
  }

  // Gates hand their front cups to touched boxes in front of them until nothing changes.
  void Settle(State& s) const {
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t g = 0; g < _gates.size(); ++g) {
        if (s.fronts[g] >= _gates[g].cups.size()) continue;
        for (Box& box : s.boxes) {
          if (box.cleared || box.fixed || !box.touched || box.ice > s.clears) continue;
          bool front = std::ranges::any_of(box.cells, [&](engine::IVec2 c) { return c + box.at == _gates[g].faced; });
          if (!front || _gates[g].cups[s.fronts[g]] != box.color) continue;
          ++s.fronts[g];
          changed = true;
          if (++box.filled == int(box.cells.size())) {
            box.cleared = true;
            ++s.clears;
          }
          break;
        }
      }
    }
  }

  std::string Key(const State& s) const {
    std::string key;
    for (const Box& b : s.boxes) key += fmt::format("{},{},{},{},{};", b.at.x, b.at.y, b.filled, b.cleared, b.touched);
    for (size_t f : s.fronts) key += fmt::format("{}.", f);
    return key;
  }

  bool Search(const State& s) {
    if (std::ranges::all_of(s.boxes, [](const Box& b) { return b.cleared || b.fixed; })) return true;
    if (--_budget < 0 || !_seen.insert(Key(s)).second) return false;
    for (size_t i = 0; i < s.boxes.size(); ++i) {
      const Box& box = s.boxes[i];
      if (box.cleared || box.fixed || box.ice > s.clears) continue;
      // Every place the box slides to from where it stands.
      std::set<std::pair<int, int>> reached{{box.at.x, box.at.y}};
      std::vector<engine::IVec2> open{box.at};
      while (!open.empty()) {
        engine::IVec2 at = open.back();
        open.pop_back();
        for (engine::IVec2 step : {engine::IVec2{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          if (box.direction == data::DirectionType::Horizontal && step.y != 0) continue;
          if (box.direction == data::DirectionType::Vertical && step.x != 0) continue;
          engine::IVec2 next = at + step;
          if (reached.count({next.x, next.y}) || !Free(s, i, next)) continue;
          reached.insert({next.x, next.y});
          open.push_back(next);
        }
      }
      for (auto [x, y] : reached) {
        State next = s;
        next.boxes[i].at = {x, y};
        next.boxes[i].touched = true;
        Settle(next);
        if (Search(next)) return true;
      }
    }
    return false;
  }

  int _w, _h;
  std::set<std::pair<int, int>> _blocked;
  std::map<std::pair<int, int>, int> _paths;
  std::vector<Gate> _gates;
  State _start;
  std::set<std::string> _seen;
  int _budget = 0;
};

TEST(ShippedLevelsTest, EveryOneOfTheFirstTenLevelsCanBeWon) {
  platform::RealFileSystem files;
  platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
  auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
  ASSERT_TRUE(settings);
  data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
  for (int index = 1; index <= 10; ++index) {
    auto level = data::LoadLevelDataFromAssetName(library, data::LevelAssetKey(index, true), true);
    ASSERT_TRUE(level) << level.Message();
    PlaySearch search(GridManager::GetGridModelDataFromFile(level.Value(), {.realCurrentLevel = index}));
    EXPECT_TRUE(search.Solve()) << "level " << index;
  }
}

// The search itself refuses a board that cannot be won: a tray walled off from its only gate.
TEST(ShippedLevelsTest, TheSearchRefusesAWalledOffTray) {
  board::GridModelData record;
  record.width = 5;
  record.height = 5;
  record.gridBlockadeCoordinates = {{0, 1}, {1, 1}, {2, 1}};
  board::BlockModelData box;
  box.shapeType = data::BlockType::One;
  box.position = {-2, 2, 0};  // inner (0, 2), above the wall
  record.blocksModelData = {box};
  board::GridGateModelData gate;
  gate.matchedGateIds = {0};
  gate.position = {0, -4, 0};  // below inner (1, 0)
  record.gridGatesModelData = {gate};
  EXPECT_FALSE(PlaySearch(record).Solve());
  record.gridBlockadeCoordinates = {{0, 1}, {1, 1}};
  EXPECT_TRUE(PlaySearch(record).Solve());
}

}  // namespace
}  // namespace flow
