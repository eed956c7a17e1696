/*
 * Drives the ConfigDataManager against level files written to a temporary folder and checks which
 * asset a level loads from, which time limit it gets, when the disk is read again and what
 * survives a failed load. The fixture chains a counting file system, the assets, the level library
 * and changeable inputs, and hands them to the manager through Setup. Tests then alter the inputs
 * between calls and watch the loaded level, the read count or the difficulty change. The last two
 * tests cover colour look-ups, with a hand-made table and with the shipped one.
 */
#include "data/config/ConfigDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/CoreFixture.h"
#include "data/level/LevelDesign.h"
#include "platform/FileSystem.h"
#include "platform/TestFolder.h"
#include "support/PassThroughFiles.h"

namespace data {
namespace {

// The fixture writes the level files with this codec and the library reads them with the same one,
// so the numbers come back as Design set them.
const IntegerEncryptor codec({7919, 13});

// Plain fields behind the interface, so a test can change a value after Setup and have the manager
// see it on its next call. Level 8 is in both lists on purpose: it shows which list wins.
struct Inputs final : ConfigDataInputs {
  int32_t ourUsedLevels = 120;
  std::vector<int32_t> hard{7, 8};
  std::vector<int32_t> superHard{8, 9};
  int32_t dataCurrentLevel = 1;

  int32_t OurUsedLevels() const override { return ourUsedLevels; }
  const std::vector<int32_t>& HardLevels() const override { return hard; }
  const std::vector<int32_t>& SuperHardLevels() const override { return superHard; }
  int32_t DataCurrentLevel() const override { return dataCurrentLevel; }
};

// Counts the files read, to show which loads reach the disk.
class CountingFileSystem final : public testing_support::PassThroughFiles {
 public:
  platform::Result<std::string> ReadFile(const std::filesystem::path& path) override {
    // Counted before the read is passed on, so an attempt that fails counts too.
    ++reads;
    return PassThroughFiles::ReadFile(path);
  }
  int reads = 0;
};

// A level of 12 boxes, 4 of them with an outer layer (a box count of 16), on a 6 by 5 board.
LevelDesignData Design(int32_t index, int32_t playTime) {
  LevelDesignData design;
  design.levelIndex = index;
  design.gridWidth = 6;
  design.gridHeight = 5;
  design.playTime = playTime;
  for (int i = 0; i < 12; ++i) {
    LevelDesignBlockData& block = design.blocksData.emplace_back();
    // Spreads the 12 boxes evenly over gates 0 to 5, two for each.
    block.matchedGateId = i % 6;
    block.hasLayer = i < 4;
    block.layerMatchedGateId = 1;
  }
  return design;
}

// Each test gets its own folder, library and inputs, while the manager comes from Instance() and
// is not owned here.
class DataConfigDataManager : public core::testing::CoreTest {
 protected:
  DataConfigDataManager() {
    EXPECT_TRUE(files.CreateDirectories(folder / "levels"));
    // The play times tell the assets apart. Level 100 exists in both forms, 77 seconds designed
    // and 66 default, so the time seen after a load shows which file was used. Level_60 stores 0
    // to reach the fallback time.
    Write("Level_100", Design(100, 77));
    Write("DefaultLevel_100", Design(100, 66));
    Write("DefaultLevel_101", Design(101, 77));
    Write("DefaultLevel_30", Design(30, 44));
    Write("Level_50", Design(50, 77));
    Write("Level_51", Design(51, 77));
    Write("Level_60", Design(60, 0));
    Write("Level_8", Design(8, 90));
    // The count starts from zero here, so tests can expect exact numbers of reads.
    files.reads = 0;
    manager = &ConfigDataManager::Instance();
    manager->Setup(assets, library, inputs);
  }
  void Write(const std::string& key, const LevelDesignData& design) {
    // ASSERT_TRUE returns from the function it is in and needs that function to return void. It
    // cannot stand in a constructor, where EXPECT_TRUE is used instead.
    ASSERT_TRUE(
        files.WriteFile(folder / "levels" / (key + ".json"), LevelDataToJson(ConvertDesign(design, codec, true))));
  }
  // The level loaded last; finding none fails the test, by an exception the test reports.
  const LevelData& Loaded() const {
    const auto& loaded = manager->CurrentLoadedLevelData();
    if (!loaded) throw std::logic_error("no level is loaded");
    return *loaded;
  }

  // Members are built in the order they are declared, and this order is needed: assets uses folder
  // and files, and library uses assets.
  platform::test::TestFolder folder;
  CountingFileSystem files;
  platform::Assets assets{folder.Path(), files};
  LevelLibrary library{assets, codec};
  Inputs inputs;
  ConfigDataManager* manager = nullptr;
};

TEST_F(DataConfigDataManager, PicksTheAssetAndTimeLimitByLevel) {
  struct Case {
    int32_t level;
    int32_t ourUsedLevels;
    int32_t playTime;  // 66 or 44 only come from a default asset
  };
  // Each row runs on the same manager. The last row asks for level 100 again with a limit of 99;
  // since 100 is above 99, the load now goes to the default asset and gives 66 instead of 120.
  const Case cases[] = {
      {100, 120, 120},                 // designed, box-count limit: 16 gives 120
      {101, 120, 77},                  // above 100: the default asset keeps its time
      {30, 20, 44},                    // above our_used_levels: the default asset
      {50, 120, 77},                   // designed below 51 keeps its time
      {51, 120, 120},  {60, 120, 30},  // a stored 0 plays 30 seconds even where the box count would apply
      {100, 99, 66},                   // our_used_levels changed: reloaded from the default asset
  };
  for (const auto& c : cases) {
    // Must be set before LoadLevel, which uses the limit to choose between the designed and the
    // default asset.
    inputs.ourUsedLevels = c.ourUsedLevels;
    ASSERT_TRUE(manager->LoadLevel(c.level)) << c.level;
    EXPECT_EQ(Loaded().levelIndex, c.level);
    EXPECT_EQ(Loaded().playTime, c.playTime) << c.level;
    EXPECT_EQ(Loaded().decryptedGridWidth, 8) << "one frame cell on each side";
    EXPECT_EQ(Loaded().decryptedGridHeight, 7);
    EXPECT_EQ(manager->CurrentOurUsedLevels(), c.ourUsedLevels);
  }
  EXPECT_TRUE(manager->IsFirstTimeLoaded());
}

TEST_F(DataConfigDataManager, SameLevelLoadsOnceUntilTheRemoteLimitChanges) {
  ASSERT_TRUE(manager->LoadLevel(51));
  EXPECT_EQ(files.reads, 1);
  // Without this, a second load could be answered by the library and the read count would not show
  // whether the manager had skipped the load.
  library.Clear();  // a repeated load would have to read the file again
  ASSERT_TRUE(manager->LoadLevel(51));
  EXPECT_EQ(files.reads, 1);
  // Level 51 lies below both 120 and 121, so the same asset is chosen, yet the level is loaded
  // again: the manager compares the limit itself, not the asset it leads to.
  inputs.ourUsedLevels = 121;
  ASSERT_TRUE(manager->LoadLevel(51));
  EXPECT_EQ(files.reads, 2);
}

TEST_F(DataConfigDataManager, LoadsDecodeACopyOfTheKeptLevel) {
  // Framing and timing the same kept level again must not frame it twice or keep another load's time.
  for (bool autoTime : {true, false, true}) {
    // Had the first pass changed the level kept in the library, the second would find a board
    // already 8 wide and frame it to 10, or report 120 where the stored 77 is expected.
    auto level = LoadLevelDataFromAssetName(library, "Level_51", autoTime);
    ASSERT_TRUE(level) << level.Message();
    EXPECT_EQ(level.Value().decryptedGridWidth, 8);
    EXPECT_EQ(level.Value().playTime, autoTime ? 120 : 77);
  }
  // Three loads and a single read: the library kept the level after the first.
  EXPECT_EQ(files.reads, 1);
}

TEST_F(DataConfigDataManager, FailedLoadKeepsThePreviousLevel) {
  ASSERT_TRUE(manager->LoadLevel(50));
  // 77 is within the limit of 120, so the designed asset is looked for, and no such file was
  // written. The error must name it.
  auto missing = manager->LoadLevel(77);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Message().find("Level_77"), std::string::npos) << missing.Message();
  EXPECT_EQ(Loaded().levelIndex, 50);

  engine::CancellationSource source;
  // Cancelled before the call, so the task is already finished with false when it returns.
  // Level_51 does exist and would otherwise load, so the token alone explains the result.
  source.Cancel();
  auto cancelled = manager->LoadOneStageLevel(51, source.Token());
  ASSERT_TRUE(cancelled.IsDone());
  EXPECT_FALSE(cancelled.Result());
  EXPECT_EQ(Loaded().levelIndex, 50);

  // CheckLoadLevelDataAsync takes no level; it loads the one the inputs report as current.
  inputs.dataCurrentLevel = 51;
  auto current = manager->CheckLoadLevelDataAsync({});
  ASSERT_TRUE(current.IsDone());
  EXPECT_TRUE(current.Result());
  EXPECT_EQ(Loaded().levelIndex, 51);
}

TEST_F(DataConfigDataManager, DifficultyAndMultiplierComeFromTheRemoteLists) {
  EXPECT_EQ(manager->GetCurrentLevelMultiply(), 1) << "no level loaded yet";
  // Level 7 is in the hard list only, 9 in the super hard list only, and 8 in both, where super
  // hard wins. Level 10 is in neither and keeps a multiplier of 1.
  for (auto [level, difficulty, multiplier] : {std::tuple{7, LevelDifficultyType::Hard, 3},
                                               {8, LevelDifficultyType::SuperHard, 5},
                                               {9, LevelDifficultyType::SuperHard, 5},
                                               {10, LevelDifficultyType::Normal, 1}}) {
    EXPECT_EQ(GetLevelDifficultyType(level, inputs), difficulty) << level;
    EXPECT_EQ(RewardMultiplier(difficulty), multiplier);
  }
  // Two sources of "current" are kept apart here. CurrentLevelDifficultyType follows the inputs,
  // still at level 7, while GetCurrentLevelMultiply follows the loaded level 8 and returns 5.
  inputs.dataCurrentLevel = 7;
  EXPECT_EQ(manager->CurrentLevelDifficultyType(), LevelDifficultyType::Hard);
  ASSERT_TRUE(manager->LoadLevel(8));
  EXPECT_EQ(manager->GetCurrentLevelMultiply(), 5);
  EXPECT_EQ(ConfigDataManager::StageCount, 1);
  EXPECT_TRUE(manager->CurrentlyInTheLastStageOfThisLevel());
}

TEST_F(DataConfigDataManager, ColourLookUps) {
  // A missing table ends the task with false instead of an exception. Only a later colour look-up
  // throws, because there is nothing to answer from.
  auto none = manager->InitializeAsync({});
  ASSERT_TRUE(none.IsDone());
  EXPECT_FALSE(none.Result()) << "this assets folder has no colour table";
  EXPECT_FALSE(manager->IsDataLoaded());
  EXPECT_THROW(manager->GetBlockIceColor(), std::logic_error);

  BlockEntityColorDataScriptableObject table;
  // The two item lists are indexed by colour type: B is position 1. The second list holds one
  // colour, so asking it for B throws out_of_range.
  table.colorItemEnityColorData.colors = {engine::Color::Hex(0xFF0000), engine::Color::Hex(0x00FF00)};
  table.blockItemEnityColorData.colors = {engine::Color::Hex(0x0000FF)};
  table.blockEntityColorData.iceColor = engine::Color::Hex(0xCCEEFF);
  // Entries in these lists are found by their colorType, not by position. C sits at index 0 and
  // appears twice, so the look-up must return 0x111111, the earlier one.
  table.blockEntityColorData.colorsData = {{EntityColorType::C, engine::Color::Hex(0x111111), {}},
                                           {EntityColorType::C, engine::Color::Hex(0x222222), {}}};
  table.blockScrewcolorsData = {{BlockScrewColorType::B, engine::Color::Hex(0x333333), {}}};
  manager->SetColorTable(table);

  EXPECT_EQ(manager->GetColorItemEntityColorItemData(EntityColorType::B), engine::Color::Hex(0x00FF00));
  EXPECT_EQ(manager->GetBlockItemEntityColorItemData(EntityColorType::A), engine::Color::Hex(0x0000FF));
  EXPECT_THROW(manager->GetBlockItemEntityColorItemData(EntityColorType::B), std::out_of_range);
  EXPECT_EQ(manager->GetBlockEntityColorItemData(EntityColorType::C).mainColor, engine::Color::Hex(0x111111))
      << "the first entry of the type";
  // An absent type gives a default entry instead of an exception: type A with all channels zero. A
  // caller that checks only the colours sees full transparency, and one that checks the type sees
  // A, not the D it asked for.
  auto missing = manager->GetBlockEntityColorItemData(EntityColorType::D);
  EXPECT_EQ(missing.colorType, EntityColorType::A);
  EXPECT_EQ(missing.mainColor, engine::Color(0, 0, 0, 0));
  auto screw = manager->GetBlockEntityScrewColorItemData(BlockScrewColorType::Q);
  EXPECT_EQ(screw.colorType, BlockScrewColorType::A);
  EXPECT_EQ(screw.mainColor, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(screw.shadowColor, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(manager->GetBlockIceColor(), engine::Color::Hex(0xCCEEFF));
  // Calls one of the material getters and returns the text of the logic_error it throws, or an
  // empty string if it returns normally, so a getter that stopped throwing fails the comparison.
  auto message = [](void (ConfigDataManager::*get)() const, const ConfigDataManager& from) {
    try {
      (from.*get)();
    } catch (const std::logic_error& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(message(&ConfigDataManager::GetBlockIceMaterial, *manager), "Have not assign Ice material");
  EXPECT_EQ(message(&ConfigDataManager::GetGridGateIceMaterial, *manager), "Have not assign Grid Ice material");
  EXPECT_EQ(message(&ConfigDataManager::GetGridGateDefaultMaterial, *manager), "Have not assign Grid Default material");
}

TEST_F(DataConfigDataManager, InitializesOnceFromTheShippedColourTable) {
  platform::Assets shipped(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
  TransitionedData transitioned;
  // Points the manager at the shipped assets while keeping the fixture's counting file system
  // underneath, which is what makes the read count below meaningful.
  manager->Setup(shipped, library, inputs, &transitioned);
  // The second call must also report success, but from the table already held: the count stays at
  // 1 after both.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto initialized = manager->InitializeAsync({});
    ASSERT_TRUE(initialized.IsDone());
    EXPECT_TRUE(initialized.Result());
  }
  EXPECT_EQ(files.reads, 1);
  EXPECT_TRUE(transitioned.IsDataLoaded);
  ASSERT_TRUE(manager->IsDataLoaded());
  EXPECT_EQ(manager->BlockEntityColorsInfo().colorItemEnityColorData.colors.size(), size_t(EntityColorCount));
  // Getting Q back proves a real entry was found, as the default for an absent type is A.
  EXPECT_EQ(manager->GetBlockEntityScrewColorItemData(BlockScrewColorType::Q).colorType, BlockScrewColorType::Q);
}

}  // namespace
}  // namespace data
