// One level file played through the whole game: the fixture folder's good level is won, its level with a broken
// solution fails on the move that goes wrong, and a key the game never asks for fails before any game starts.
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelPlay.h"

namespace levels {
namespace {

TEST(LevelPlay, KeysReadAsLevelNumbers) {
  EXPECT_EQ(ParseLevelKey("Level_12")->number, 12);
  EXPECT_TRUE(ParseLevelKey("Level_12")->designed);
  EXPECT_EQ(ParseLevelKey("DefaultLevel_405")->number, 405);
  EXPECT_FALSE(ParseLevelKey("DefaultLevel_405")->designed);
  for (const char* bad : {"Level_", "Level_0", "Level_012", "Level_1x", "Stage_3", "DefaultLevel_-2", ""})
    EXPECT_FALSE(ParseLevelKey(bad)) << bad;
}

TEST(LevelPlay, WinsAGoodLevelAndNamesWhatWentWrongWithABadOne) {
  PlaySetup setup{.dataFolder = std::filesystem::path(::testing::TempDir()) / "vantorel-level-play",
                  .levelsFolder = std::filesystem::path(VANTOREL_SOURCE_DIR) / "tests/fixtures/levels",
                  .art = nullptr};
  app::ArtCache art;
  setup.art = &art;
  struct Case {
    const char* key;
    const char* why;  // empty: it passes
  };
  const Case cases[] = {
      {"Level_30", ""},
      {"DefaultLevel_31",
       "move 1 (box 0 from [2, 4] to [2, 6]): the box should stand on [2, 6] [3, 6] but stands on [2, 5] [3, 5]"},
      {"Level_101", "the game never asks for Level_101: designed files are read up to level 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PlayOutcome outcome = PlayLevel(c.key, setup);
    if (outcome.why.find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
    EXPECT_EQ(outcome.passed, *c.why == '\0') << outcome.why;
    EXPECT_EQ(outcome.why, c.why);
  }
  // The second game started from the pictures the first one kept.
  EXPECT_FALSE(art.pictures.empty());
}

}  // namespace
}  // namespace levels
