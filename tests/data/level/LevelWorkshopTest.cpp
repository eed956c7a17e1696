/*
 * Runs the level workshop's command line in process over a temporary folder and checks its exit
 * status, printed text and written files. The fixture holds the settings file and the assets root;
 * a test saves a design, generates a level from it and loads the result through LevelLibrary.
 * Status 0 is success, 1 means an input or level that could not be used, and 2 a command line that
 * cannot be run as given.
 */
#include "data/level/LevelWorkshop.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/level/LevelDesign.h"
#include "data/level/LevelLibrary.h"
#include "platform/FileSystem.h"
#include "platform/TestFolder.h"

namespace data {
namespace {

// The level_codec pair has to equal the keys that the generate test gives its LevelLibrary, or the
// level written with one would not load with the other.
constexpr const char* settingsText = R"({"facebook_link": "https://example.org/group",
    "level_codec": {"secret_key": 7919, "offset": 13},
    "vector_codec": {"key_x": 1, "key_y": 1, "key_z": 1, "total": 1}})";

class DataLevelWorkshop : public ::testing::Test {
 protected:
  DataLevelWorkshop() {
    EXPECT_TRUE(files.WriteFile(folder / "build.json", settingsText));
    EXPECT_TRUE(files.CreateDirectories(folder / "assets"));
  }
  // Clears the output first, so a check sees the text of the latest run alone. The arguments are
  // views, so the strings behind them must live until the call returns.
  int Run(std::vector<std::string_view> arguments) {
    output = {};
    return RunLevelWorkshop(arguments, assets, files, output);
  }
  std::string Settings() const { return (folder / "build.json").string(); }
  // A design of level `index` saved beside the assets; returns its path.
  std::string SaveDesign(int32_t index) {
    LevelDesignData design;
    design.levelIndex = index;
    design.gridWidth = 4;
    design.gridHeight = 4;
    LevelDesignGateData gate;
    gate.matchedGateIds = {1, 3};
    gate.hasMovingOpenCloseMechanic = true;
    design.gatesData = {gate};
    design.blocksData.emplace_back().matchedGateId = 3;
    auto saved = SaveLevelDesign(files, folder / "designs", design);
    EXPECT_TRUE(saved) << saved.Message();
    return saved ? saved.Value().string() : std::string();
  }

  platform::test::TestFolder folder;
  platform::RealFileSystem files;
  // Declared after folder and files because it is built from both, and members are built in order
  // of declaration.
  platform::Assets assets{folder / "assets", files};
  WorkshopOutput output;
};

// With no levels on disk neither command needs settings; verify asks for the codec keys once there
// is something to decode.
TEST_F(DataLevelWorkshop, VerifyAndStatsOfNoLevels) {
  EXPECT_EQ(Run({"verify"}), 0) << output.err;
  EXPECT_EQ(output.out, "verified 0 levels\n");
  EXPECT_EQ(Run({"stats"}), 0) << output.err;
  EXPECT_NE(output.out.find("levels: 0\n"), std::string::npos) << output.out;
}

TEST_F(DataLevelWorkshop, GenerateWritesALevelTheGameLoadsAndLeavesTheDesign) {
  std::string design = SaveDesign(9);
  std::string settings = Settings();
  auto before = files.ReadFile(design);
  ASSERT_TRUE(before);

  ASSERT_EQ(Run({"generate", design, "--settings", settings, "--cool"}), 0) << output.err;
  EXPECT_EQ(files.ReadFile(design).Value(), before.Value()) << "the design file is unchanged";
  LevelLibrary library(assets, IntegerEncryptor({7919, 13}));
  auto level = library.Load("Level_9");
  ASSERT_TRUE(level) << level.Message();
  EXPECT_TRUE(level.Value().coolValue);
  EXPECT_EQ(level.Value().gatesData[0].MatchedGateIds(), (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(level.Value().gatesData[0].hasMovingOpenCloseMechanic);

  // A second conversion of the same file writes the same level.
  auto first = files.ReadFile(folder / "assets/levels/Level_9.json");
  ASSERT_EQ(Run({"generate", design, "--settings", settings, "--cool"}), 0) << output.err;
  EXPECT_EQ(files.ReadFile(folder / "assets/levels/Level_9.json").Value(), first.Value());

  std::string other = (folder / "elsewhere/DefaultLevel_9.json").string();
  // Written outside the assets folder, so the verify and stats runs below do not count it: one
  // level checked, and default stays 0.
  ASSERT_EQ(Run({"generate", design, "--settings", settings, "--out", other}), 0) << output.err;
  EXPECT_TRUE(files.Exists(other));

  ASSERT_EQ(Run({"verify", "--settings", settings}), 0) << output.err;
  EXPECT_EQ(output.out, "verified 1 levels, 0 failed\n");
  ASSERT_EQ(Run({"stats"}), 0);
  EXPECT_NE(output.out.find("levels: 1\ndesigned: 1\ndefault: 0\n"), std::string::npos) << output.out;
}

TEST_F(DataLevelWorkshop, VerifyNamesEveryBrokenLevel) {
  ASSERT_TRUE(files.CreateDirectories(folder / "assets/levels"));
  ASSERT_TRUE(files.WriteFile(folder / "assets/levels/Level_3.json", R"({"levelIndex": 3})"));
  ASSERT_TRUE(files.WriteFile(folder / "assets/levels/DefaultLevel_4.json", "not json"));
  EXPECT_EQ(Run({"verify"}), 2) << "levels to check need the codec keys";
  // Level_3 is valid JSON without grid sides, and DefaultLevel_4 is not JSON at all. One failure
  // must not end the run, so both are counted and named.
  EXPECT_EQ(Run({"verify", "--settings", Settings()}), 1);
  EXPECT_EQ(output.out, "verified 2 levels, 2 failed\n");
  EXPECT_NE(output.err.find("Level_3"), std::string::npos) << output.err;
  EXPECT_NE(output.err.find("DefaultLevel_4"), std::string::npos) << output.err;
}

TEST_F(DataLevelWorkshop, RefusesBadCommandLinesAndInputs) {
  std::string design = SaveDesign(2);
  std::string settings = Settings();
  std::string missing = (folder / "missing.json").string();
  struct Case {
    std::vector<std::string_view> arguments;
    int status;
  };
  // The views point into design, settings and missing above, so those strings have to outlive the
  // table.
  const Case cases[] = {
      {{}, 2},
      {{"publish"}, 2},
      {{"stats", "extra"}, 2},
      {{"verify", "--settings"}, 2},
      {{"verify", "--fast"}, 2},
      {{"generate", design}, 2},                            // no settings
      {{"generate", "--settings", settings}, 2},            // no design
      {{"generate", missing, "--settings", settings}, 1},   // unreadable design
      {{"generate", design, "--settings", missing}, 1},     // unreadable settings
      {{"generate", settings, "--settings", settings}, 1},  // not a design
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.arguments), c.status) << (c.arguments.empty() ? "" : c.arguments[0]);
    EXPECT_FALSE(output.err.empty());
  }
  // None of the refused runs may leave output behind, not even an empty levels folder.
  EXPECT_FALSE(files.Exists(folder / "assets/levels"));
}

}  // namespace
}  // namespace data
