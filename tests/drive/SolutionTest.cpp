// The stored solutions: their format, its errors, and the ten shipped files against their layouts.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>

#include "Solution.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "platform/Assets.h"
#include "platform/FileSystem.h"

namespace drive {
namespace {

// A path lists corners, not each cell passed: [1, 4] to [1, 1] is one straight leg of three cells.
// Box 2 stands before box 0 in the text and must stay there, since the moves depend on their
// order.
TEST(Solution, ReadsMovesInOrder) {
  auto solution = ParseSolution(
      R"({"moves": [{"box": 2, "path": [[1, 4], [1, 1], [3, 1]]}, {"box": 0, "path": [[5, 2], [5, 3]]}]})");
  ASSERT_TRUE(solution) << solution.Message();
  const auto& moves = solution.Value().moves;
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].box, 2);
  EXPECT_EQ(moves[0].path, (std::vector<engine::IVec2>{{1, 4}, {1, 1}, {3, 1}}));
  EXPECT_EQ(moves[1].box, 0);
  EXPECT_EQ(SolutionAssetPath(7), "levels/solutions/Level_7.json");
}

// Each text breaks one rule of the format, and the message must contain the given part. Messages
// count moves from 1, so a bad second entry is move 2. A box of -1 or 1.5 is refused just like a
// missing one, and a leg must run along one axis, so [1, 1] to [2, 2] fails.
TEST(Solution, NamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;  // a part of the message
  };
  for (const Case& c : {
           Case{"", "not JSON"},
           Case{"[1]", "not a JSON object"},
           Case{R"({"moves": []})", "one move or more"},
           Case{R"({"steps": [{"box": 0, "path": [[1, 1], [1, 2]]}]})", "needs \"moves\""},
           Case{R"({"moves": [3]})", "move 1: is not an object"},
           Case{R"({"moves": [{"path": [[1, 1], [1, 2]]}]})", "move 1: needs \"box\""},
           Case{R"({"moves": [{"box": -1, "path": [[1, 1], [1, 2]]}]})", "move 1: needs \"box\""},
           Case{R"({"moves": [{"box": 1.5, "path": [[1, 1], [1, 2]]}]})", "move 1: needs \"box\""},
           Case{R"({"moves": [{"box": 0, "path": [[1, 1]]}]})", "move 1: needs \"path\""},
           Case{R"({"moves": [{"box": 0, "path": [[1, 1], [1, 2]]}, {"box": 0, "path": [[1, 2], [1]]}]})",
                "move 2: a cell is a pair"},
           Case{R"({"moves": [{"box": 0, "path": [[1, 1], ["1", 2]]}]})", "move 1: a cell is a pair"},
           Case{R"({"moves": [{"box": 0, "path": [[1, 1], [1, 1]]}]})", "move 1: repeats the cell [1, 1]"},
           Case{R"({"moves": [{"box": 0, "path": [[1, 1], [2, 2]]}]})", "move 1: goes from [1, 1] to [2, 2]"},
       }) {
    SCOPED_TRACE(c.text);
    auto solution = ParseSolution(c.text);
    // Stops this test on an unexpected success, because the next line reads the error message.
    ASSERT_FALSE(solution);
    EXPECT_NE(solution.Message().find(c.error), std::string::npos) << solution.Message();
  }
}

// Every shipped layout has a solution that parses and names only
// boxes of its level.
TEST(Solution, EachShippedLayoutHasOne) {
  platform::RealFileSystem files;
  platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
  auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
  ASSERT_TRUE(settings) << settings.Message();
  // The library is built with the codec from the build settings, so these must be parsed before a
  // level can load.
  data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
  for (int layout = 1; layout <= 10; ++layout) {
    SCOPED_TRACE(layout);
    auto level = library.Load(data::LevelAssetKey(layout, true));
    ASSERT_TRUE(level) << level.Message();
    auto text = assets.Read(SolutionAssetPath(layout));
    ASSERT_TRUE(text) << text.Message();
    auto solution = ParseSolution(text.Value());
    ASSERT_TRUE(solution) << solution.Message();
    // A move names its box by index into blocksData: with 5 blocks, 4 passes and 5 fails. The cast
    // turns a negative index into a huge one, which fails too. The moves themselves are not played
    // here.
    for (const SolutionMove& move : solution.Value().moves)
      EXPECT_LT(size_t(move.box), level.Value().blocksData.size());
  }
}

}  // namespace
}  // namespace drive
