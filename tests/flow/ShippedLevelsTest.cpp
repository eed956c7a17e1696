// The levels that ship with the game, read as the game reads them and turned into board records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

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
    auto level = library.Load(data::LevelAssetKey(index, true));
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
